#include "navbar.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>

class NavBarData : public QSharedData
{
public:
    QStringList items;
    int item_width = 80;
    QVariantAnimation *highlight_animation = nullptr;
    QRect highlight_rect;
    QColor text_color = QColor(QStringLiteral("#0199ff"));
    QColor background_color = QColor(QStringLiteral("#ffffff"));
    QColor checked_text_color = QColor(QStringLiteral("#ffffff"));
    QColor highlight_color = QColor(QStringLiteral("#0199ff"));
    bool transparent_for_mouse = false;
};

namespace {
constexpr int highlight_duration_ms = 200;
constexpr qreal corner_radius = 5;
// Room beside an item's text, so that it never touches the highlight's rounded ends.
constexpr int text_padding = 16;
}

NavBar::NavBar(QWidget *parent)
    : QWidget(parent)
    , d(new NavBarData)
    , layout(new QHBoxLayout(this))
    , group(nullptr)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    d->highlight_animation = new QVariantAnimation(this);
    d->highlight_animation->setLoopCount(1);
    d->highlight_animation->setDuration(highlight_duration_ms);
    d->highlight_animation->setEasingCurve(QEasingCurve::OutSine);
    d->highlight_animation->setStartValue(0);
    connect(d->highlight_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        d->highlight_rect = value.toRect();
        update();
    });

    group = new QButtonGroup(this);
    connect(group, &QButtonGroup::idToggled, this, &NavBar::follow_check);
}

NavBar::~NavBar() = default;

QString NavBar::current_item() const
{
    QAbstractButton *checked = group->checkedButton();
    return checked ? checked->text() : QString();
}

int NavBar::current_index() const
{
    return group->checkedId();
}

void NavBar::set_spacing(int spacing)
{
    layout->setSpacing(spacing);
}

void NavBar::set_margin(int margin)
{
    layout->setContentsMargins(margin, margin, margin, margin);
}

void NavBar::set_normal_colors(const QColor &text, const QColor &background)
{
    d->text_color = text;
    d->background_color = background;
    update();
}

void NavBar::set_checked_colors(const QColor &text, const QColor &highlight)
{
    d->checked_text_color = text;
    d->highlight_color = highlight;
    update();
}

void NavBar::set_item_width(int width)
{
    d->item_width = width;
    for (QPushButton *button : qAsConst(buttons))
        fit_button(button);
}

void NavBar::add_item(const QString &item)
{
    if (item.isEmpty() || d->items.contains(item))
        return;
    d->items.append(item);
    make_button(item);
}

void NavBar::remove_item(const QString &item)
{
    if (item.isEmpty() || !d->items.contains(item))
        return;
    d->items.removeAll(item);
    QPushButton *button = find_button(item);
    if (!button)
        return;
    buttons.remove(button);
    layout->removeWidget(button);
    group->removeButton(button);
    delete button;
}

void NavBar::clear_items()
{
    for (QPushButton *button : qAsConst(buttons))
        button->deleteLater();
    buttons.clear();
    d->items.clear();
}

void NavBar::set_items(const QStringList &items)
{
    if (items == d->items)
        return;
    clear_items();
    d->items = items;
    for (int i = 0; i < items.size(); ++i) {
        QPushButton *button = make_button(items.at(i));
        // Checked before the next button joins, and before any layout has placed it: the
        // layout request that follows brings the highlight to the button's final place.
        if (i == 0)
            button->setChecked(true);
    }
    if (!items.isEmpty())
        update();
}

void NavBar::set_transparent_for_mouse_events(bool on)
{
    d->transparent_for_mouse = on;
    setAttribute(Qt::WA_TransparentForMouseEvents, on);
    const QList<QWidget *> children = findChildren<QWidget *>();
    for (QWidget *child : children)
        child->setAttribute(Qt::WA_TransparentForMouseEvents, on);
}

void NavBar::set_current_index(int index)
{
    if (index < 0 || index >= d->items.size())
        return;
    if (QPushButton *button = find_button(d->items.at(index)))
        button->setChecked(true);
}

void NavBar::set_current_item(const QString &item)
{
    if (QPushButton *button = find_button(item))
        button->setChecked(true);
}

void NavBar::move_to_next()
{
    if (QAbstractButton *button = group->button(group->checkedId() + 1))
        button->setChecked(true);
}

void NavBar::move_to_previous()
{
    if (QAbstractButton *button = group->button(group->checkedId() - 1))
        button->setChecked(true);
}

bool NavBar::event(QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
        if (QAbstractButton *checked = group->checkedButton())
            slide_highlight_to(checked);
    }
    return QWidget::event(event);
}

bool NavBar::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QPushButton *>(watched);
    if (button && buttons.contains(button) && event->type() == QEvent::FontChange)
        fit_button(button);
    if (button && buttons.contains(button) && event->type() == QEvent::Paint) {
        // The bar's background and highlight show through: the button draws its text only.
        QPainter painter(button);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(button->isChecked() ? d->checked_text_color : d->text_color);
        painter.setBrush(Qt::transparent);
        painter.setFont(button->font());
        painter.drawText(QRect(0, 0, button->width(), button->height()), Qt::AlignCenter, button->text());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void NavBar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(d->background_color);
    painter.drawRoundedRect(QRect(0, 0, width(), height()), corner_radius, corner_radius, Qt::AbsoluteSize);
    painter.setBrush(d->highlight_color);
    painter.drawRoundedRect(QRect(d->highlight_rect.left(), 0, d->highlight_rect.width(), height()),
                            corner_radius, corner_radius, Qt::AbsoluteSize);
    painter.end();
    QWidget::paintEvent(event);
}

QPushButton *NavBar::make_button(const QString &text)
{
    auto *button = new QPushButton(text, this);
    button->setAttribute(Qt::WA_TransparentForMouseEvents, d->transparent_for_mouse);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    fit_button(button);
    button->installEventFilter(this);
    buttons.insert(button);
    layout->addWidget(button);
    group->addButton(button);
    return button;
}

// The items share one width, but a translated text longer than that widens its own item
// rather than being cut.
void NavBar::fit_button(QPushButton *button) const
{
    button->setFixedWidth(qMax(d->item_width, button->fontMetrics().horizontalAdvance(button->text()) + text_padding));
}

QPushButton *NavBar::find_button(const QString &text) const
{
    for (QPushButton *button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

void NavBar::follow_check(int id, bool checked)
{
    if (!checked)
        return;
    QAbstractButton *button = group->button(id);
    if (!button)
        return;
    slide_highlight_to(button);
    emit current_item_changed(d->items.indexOf(button->text()), button->text());
}

void NavBar::slide_highlight_to(QAbstractButton *button)
{
    QVariantAnimation *animation = d->highlight_animation;
    if (animation->state() == QAbstractAnimation::Running)
        animation->stop();
    animation->setStartValue(d->highlight_rect);
    animation->setEndValue(button->geometry());
    animation->start();
}
