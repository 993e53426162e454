#include "dialogchrome.h"

#include "controls/raisedbutton.h"

#include <QHBoxLayout>
#include <QScreen>
#include <QWidget>

RaisedButton *DialogChrome::make_button(const QString &text, QWidget *parent)
{
    auto *button = new RaisedButton(text, parent);
    button->setToolTip(text);
    button->setStatusTip(text);
    button->setFixedHeight(30);
    return button;
}

RaisedButton *DialogChrome::make_dismiss_button(const QString &text, QWidget *parent)
{
    RaisedButton *button = make_button(text, parent);
    button->setThemeColorsEnabled(false);
    button->setBackgroundColor(QColor(150, 150, 150));
    button->setForegroundColor(Qt::white);
    return button;
}

QHBoxLayout *DialogChrome::button_row(const QList<QWidget *> &buttons, const QMargins &margins, int spacing)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(margins);
    row->setSpacing(spacing);
    row->addStretch();
    for (QWidget *button : buttons)
        row->addWidget(button);
    row->addStretch();
    return row;
}

void DialogChrome::point_buttons(QWidget *window)
{
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
    }
}

void DialogChrome::centre_on_parent_window(QWidget *dialog)
{
    const QWidget *parent = dialog->parentWidget();
    if (!parent)
        return;
    const QWidget *window = parent->window();
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(window->frameGeometry().center());
    if (const QScreen *screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        frame.moveRight(qMin(frame.right(), area.right()));
        frame.moveBottom(qMin(frame.bottom(), area.bottom()));
        frame.moveLeft(qMax(frame.left(), area.left()));
        frame.moveTop(qMax(frame.top(), area.top()));
    }
    dialog->move(frame.topLeft());
}
