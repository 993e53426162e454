#include "textfield.h"

#include <QCoreApplication>
#include <QPainter>

#include "style.h"
#include "textfield_p.h"
#include "textfieldlabel.h"
#include "textfieldstatemachine.h"

TextFieldPrivate::TextFieldPrivate(TextField *q)
    : q_ptr(q)
{
}

TextFieldPrivate::~TextFieldPrivate() = default;

void TextFieldPrivate::init()
{
    Q_Q(TextField);

    stateMachine = new TextFieldStateMachine(q);

    QPalette palette = q->palette();
    palette.setBrush(QPalette::All, QPalette::Base, QBrush(Qt::transparent, Qt::SolidPattern));
    q->setPalette(palette);
    q->setFrame(false);

    q->setStyle(&Style::instance());
    q->setAttribute(Qt::WA_Hover);
    q->setMouseTracking(true);
    q->setTextMargins(0, 2, 0, 4);
    q->setFont(QFont(QStringLiteral("Roboto"), 10, QFont::Normal, false));

    stateMachine->start();
    // Enter the normal state now, so the field paints from its resting values at once.
    QCoreApplication::sendPostedEvents(stateMachine, QEvent::MetaCall);
}

TextField::TextField(QWidget *parent)
    : TextField(*new TextFieldPrivate(this), parent)
{
}

TextField::TextField(TextFieldPrivate &d, QWidget *parent)
    : QLineEdit(parent)
    , d_ptr(&d)
{
    d_func()->init();
}

TextField::~TextField() = default;

void TextField::setThemeColorsEnabled(bool value)
{
    Q_D(TextField);
    if (d->colors.setEnabled(value))
        d->stateMachine->setupProperties();
}

bool TextField::themeColorsEnabled() const
{
    return d_func()->colors.enabled();
}

void TextField::setTextColor(const QColor &color)
{
    Q_D(TextField);
    d->colors.set(d->textColor, color);
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, QPalette::Text, QBrush(color, Qt::SolidPattern));
    setPalette(palette);
    d->stateMachine->setupProperties();
}

QColor TextField::textColor() const
{
    Q_D(const TextField);
    return d->colors.resolve(d->textColor, QStringLiteral("text"));
}

void TextField::setLabelColor(const QColor &color)
{
    Q_D(TextField);
    d->colors.set(d->labelColor, color);
    d->stateMachine->setupProperties();
}

QColor TextField::labelColor() const
{
    Q_D(const TextField);
    return d->colors.resolve(d->labelColor, QStringLiteral("accent3"));
}

void TextField::setInkColor(const QColor &color)
{
    Q_D(TextField);
    d->colors.set(d->inkColor, color);
    d->stateMachine->setupProperties();
}

QColor TextField::inkColor() const
{
    Q_D(const TextField);
    return d->colors.resolve(d->inkColor, QStringLiteral("primary"));
}

void TextField::setInputLineColor(const QColor &color)
{
    Q_D(TextField);
    d->colors.set(d->inputLineColor, color);
    d->stateMachine->setupProperties();
}

QColor TextField::inputLineColor() const
{
    Q_D(const TextField);
    return d->colors.resolve(d->inputLineColor, QStringLiteral("border"));
}

void TextField::setShowLabel(bool value)
{
    Q_D(TextField);
    if (d->showLabel == value)
        return;
    d->showLabel = value;
    if (value && !d->label) {
        d->label = new TextFieldLabel(this);
        d->label->setGeometry(rect());
        d->label->show();
        d->stateMachine->setLabel(d->label);
    }
    // A hidden label keeps its widget; it only stops painting.
    setContentsMargins(0, value ? 23 : 0, 0, 0);
}

bool TextField::hasLabel() const
{
    return d_func()->showLabel;
}

void TextField::setLabel(const QString &label)
{
    Q_D(TextField);
    d->labelText = label;
    setShowLabel(true);
    d->label->update();
}

QString TextField::label() const
{
    return d_func()->labelText;
}

void TextField::setLabelFontSize(qreal size)
{
    Q_D(TextField);
    d->labelFontSize = size;
    if (d->label) {
        QFont font(d->label->font());
        font.setPointSizeF(size);
        d->label->setFont(font);
        d->label->update();
    }
}

qreal TextField::labelFontSize() const
{
    return d_func()->labelFontSize;
}

void TextField::setShowInputLine(bool value)
{
    Q_D(TextField);
    if (d->showInputLine == value)
        return;
    d->showInputLine = value;
    update();
}

bool TextField::hasInputLine() const
{
    return d_func()->showInputLine;
}

bool TextField::event(QEvent *event)
{
    Q_D(TextField);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        if (d->label)
            d->label->setGeometry(rect());
        break;
    case QEvent::ContextMenu:
        // The line edit's own menu is not offered.
        event->ignore();
        return true;
    default:
        break;
    }
    return QLineEdit::event(event);
}

void TextField::paintEvent(QPaintEvent *event)
{
    Q_D(TextField);
    QLineEdit::paintEvent(event);
    if (!d->showInputLine || isReadOnly())
        return;

    QPainter painter(this);
    painter.setOpacity(1);
    QPen pen(inputLineColor());
    pen.setWidth(1);
    if (!isEnabled())
        pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    const int w = width();
    const int h = height();
    painter.drawLine(QLineF(0, h - 1, w, h - 1));

    const qreal progress = d->stateMachine->progress();
    if (progress > 0) {
        // Grows symmetrically from the centre; at 1 it spans the whole width.
        const int f = int((w / 2) * (1 - progress));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(inkColor(), Qt::SolidPattern));
        painter.drawRect(QRect(QPoint(f, h - 2), QPoint(w - f - 1, h - 1)));
    }
}
