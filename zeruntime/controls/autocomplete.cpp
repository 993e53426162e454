#include "autocomplete.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "autocompletestatemachine.h"
#include "flatbutton.h"
#include "parentlayers.h"
#include "textfield_p.h"

namespace {

constexpr int rowHeight = 35;

} // namespace

class AutoCompletePrivate : public TextFieldPrivate
{
    Q_DECLARE_PUBLIC(AutoComplete)

public:
    explicit AutoCompletePrivate(AutoComplete *q) : TextFieldPrivate(q), layers(q) {}

    void initMenu();
    FlatButton *createRow();

    ParentLayers layers;
    QPointer<QWidget> menu;
    QPointer<QWidget> menuFrame;
    AutoCompleteStateMachine *menuStateMachine = nullptr;
    QVBoxLayout *menuLayout = nullptr;
    QStringList dataSource;
};

void AutoCompletePrivate::initMenu()
{
    Q_Q(AutoComplete);

    menu = new QWidget;
    menuFrame = new QWidget;
    menuStateMachine = new AutoCompleteStateMachine(menu);
    menuLayout = new QVBoxLayout;

    // Beside the field, so that the menu may reach below it.
    layers.add(menuFrame, ParentLayers::OwnerShows);
    layers.add(menu, ParentLayers::OwnerShows);
    menu->installEventFilter(q);
    menuFrame->installEventFilter(q);

    auto *shadow = new QGraphicsDropShadowEffect;
    shadow->setBlurRadius(11);
    shadow->setColor(QColor(0, 0, 0, 50));
    shadow->setOffset(0, 3);
    menuFrame->setGraphicsEffect(shadow);
    menuFrame->hide();

    menu->setLayout(menuLayout);
    menu->hide();
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->setSpacing(0);

    QObject::connect(q, &QLineEdit::textEdited, q, &AutoComplete::updateResults);
    menuStateMachine->start();
}

FlatButton *AutoCompletePrivate::createRow()
{
    Q_Q(AutoComplete);
    auto *row = new FlatButton(nullptr, PlainPreset);
    row->setFont(QFont(QStringLiteral("Roboto"), 12, QFont::Normal));
    row->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->setCornerRadius(0);
    row->setHaloEnabled(false);
    row->setFixedHeight(rowHeight);
    row->setRole(ButtonRole::Primary);
    row->installEventFilter(q);
    return row;
}

AutoComplete::AutoComplete(QWidget *parent)
    : TextField(*new AutoCompletePrivate(this), parent)
{
    d_func()->initMenu();
}

AutoComplete::~AutoComplete() = default;

void AutoComplete::setDataSource(const QStringList &data)
{
    Q_D(AutoComplete);
    if (d->dataSource == data)
        return;
    d->dataSource = data;
    update();
}

QStringList AutoComplete::dataSource() const
{
    return d_func()->dataSource;
}

void AutoComplete::updateResults(const QString &text)
{
    Q_D(AutoComplete);
    const QString needle = text.trimmed().toLower();
    QStringList results;
    if (!needle.isEmpty()) {
        for (const QString &candidate : qAsConst(d->dataSource))
            if (candidate.toLower().contains(needle))
                results.push_back(candidate);
    }

    while (d->menuLayout->count() < results.size())
        d->menuLayout->addWidget(d->createRow());
    // Surplus rows go from the front; the rows left are relabelled below.
    while (d->menuLayout->count() > results.size()) {
        QLayoutItem *item = d->menuLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < results.size(); ++i)
        static_cast<FlatButton *>(d->menuLayout->itemAt(i)->widget())->setText(results.at(i));

    if (results.isEmpty())
        emit d->menuStateMachine->shouldClose();
    else
        emit d->menuStateMachine->shouldOpen();

    d->menu->setFixedHeight(rowHeight * results.size());
    d->menu->update();
}

bool AutoComplete::event(QEvent *event)
{
    Q_D(AutoComplete);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        d->menu->move(x(), y() + height() + 6);
        d->menu->setFixedWidth(width());
        break;
    default:
        break;
    }
    return TextField::event(event);
}

bool AutoComplete::eventFilter(QObject *watched, QEvent *event)
{
    Q_D(AutoComplete);
    if (watched == d->menuFrame) {
        if (event->type() == QEvent::Paint) {
            QPainter painter(d->menuFrame);
            painter.setPen(QColor(Qt::lightGray));
            painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
            painter.drawRect(0, 0, d->menuFrame->width(), d->menuFrame->height());
        }
    } else if (watched == d->menu) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            d->menuFrame->setGeometry(d->menu->geometry());
            break;
        case QEvent::Show:
            d->menuFrame->show();
            d->menu->raise();
            break;
        case QEvent::Hide:
            d->menuFrame->hide();
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        emit d->menuStateMachine->shouldFade();
        if (auto *button = qobject_cast<QAbstractButton *>(watched)) {
            setText(button->text());
            emit itemSelected(button->text());
        }
    }
    return TextField::eventFilter(watched, event);
}
