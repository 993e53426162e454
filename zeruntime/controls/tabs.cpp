#include "tabs.h"

#include <QHBoxLayout>

#include "style.h"
#include "tab.h"
#include "tabsinkbar.h"
#include "themecolors.h"

class TabsData
{
public:
    explicit TabsData(Tabs *owner) : q(owner) {}

    Tabs *const q;
    TabsInkBar *inkBar = nullptr;
    QHBoxLayout *tabLayout = nullptr;
    RipplePlacement ripplePlacement = RippleAtCenter;
    QColor inkColor;
    QColor backgroundColor;
    QColor textColor;
    int currentTab = -1;
    bool showHalo = true;
    ThemeColors colors;
};

Tabs::Tabs(QWidget *parent)
    : QWidget(parent)
    , d(new TabsData(this))
{
    d->inkBar = new TabsInkBar(this);
    d->tabLayout = new QHBoxLayout;
    d->tabLayout->setSpacing(0);
    d->tabLayout->setContentsMargins(0, 0, 0, 0);
    setLayout(d->tabLayout);
    setStyle(&Style::instance());
}

Tabs::~Tabs() = default;

void Tabs::addTab(const QString &text, const QIcon &icon)
{
    auto *tab = new Tab(this);
    tab->setText(text);
    tab->setHaloEnabled(d->showHalo);
    tab->setRipplePlacement(d->ripplePlacement);
    if (!icon.isNull()) {
        tab->setIcon(icon);
        tab->setIconSize(QSize(22, 22));
    }
    d->tabLayout->addWidget(tab);

    if (d->currentTab == -1) {
        d->currentTab = 0;
        d->inkBar->refreshGeometry();
        d->inkBar->raise();
        tab->setActive(true);
    }
}

void Tabs::setCurrentTab(Tab *tab)
{
    setCurrentTab(d->tabLayout->indexOf(tab));
}

void Tabs::setCurrentTab(int index)
{
    setTabActive(d->currentTab, false);
    d->currentTab = index;
    setTabActive(index, true);
    d->inkBar->animate();
    emit currentChanged(index);
}

int Tabs::currentIndex() const
{
    return d->currentTab;
}

void Tabs::setTabActive(int index, bool active)
{
    if (index < 0 || index >= d->tabLayout->count())
        return;
    if (auto *tab = qobject_cast<Tab *>(d->tabLayout->itemAt(index)->widget()))
        tab->setActive(active);
}

void Tabs::updateTabs()
{
    for (int i = 0; i < d->tabLayout->count(); ++i) {
        auto *tab = qobject_cast<Tab *>(d->tabLayout->itemAt(i)->widget());
        if (!tab)
            continue;
        tab->setRipplePlacement(d->ripplePlacement);
        tab->setHaloEnabled(d->showHalo);
        tab->setBackgroundColor(backgroundColor());
        tab->setForegroundColor(textColor());
    }
}

void Tabs::setHaloEnabled(bool value)
{
    d->showHalo = value;
    updateTabs();
}

bool Tabs::isHaloEnabled() const
{
    return d->showHalo;
}

void Tabs::setRipplePlacement(RipplePlacement placement)
{
    d->ripplePlacement = placement;
    updateTabs();
}

RipplePlacement Tabs::ripplePlacement() const
{
    return d->ripplePlacement;
}

void Tabs::setThemeColorsEnabled(bool value)
{
    // The tabs hold the colours they were given: they must be given the others.
    if (!d->colors.setEnabled(value))
        return;
    d->inkBar->update();
    updateTabs();
    update();
}

bool Tabs::themeColorsEnabled() const
{
    return d->colors.enabled();
}

void Tabs::setInkColor(const QColor &color)
{
    d->colors.set(d->inkColor, color);
    d->inkBar->update();
    update();
}

QColor Tabs::inkColor() const
{
    return d->colors.resolve(d->inkColor, QStringLiteral("accent1"));
}

void Tabs::setBackgroundColor(const QColor &color)
{
    d->colors.set(d->backgroundColor, color);
    updateTabs();
    update();
}

QColor Tabs::backgroundColor() const
{
    return d->colors.resolve(d->backgroundColor, QStringLiteral("primary1"));
}

void Tabs::setTextColor(const QColor &color)
{
    d->colors.set(d->textColor, color);
    updateTabs();
    update();
}

QColor Tabs::textColor() const
{
    return d->colors.resolve(d->textColor, QStringLiteral("canvas"));
}
