#include "snackbar.h"

#include <QCoreApplication>
#include <QPainter>

#include "snackbarstatemachine.h"
#include "statetransitionevent.h"
#include "themecolors.h"

class SnackbarData
{
public:
    explicit SnackbarData(Snackbar *owner) : q(owner) {}

    Snackbar *const q;
    SnackbarStateMachine *stateMachine = nullptr;
    QColor backgroundColor;
    QColor textColor;
    qreal backgroundOpacity = 0.9;
    QStringList messages;
    int autoHideDuration = 3000;
    int boxWidth = 300;
    bool clickToDismiss = false;
    ThemeColors colors;
};

Snackbar::Snackbar(QWidget *parent)
    : OverlayWidget(parent)
    , d(new SnackbarData(this))
{
    d->stateMachine = new SnackbarStateMachine(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);

    QFont font(QStringLiteral("Roboto"), 10, 57);
    font.setItalic(false);
    setFont(font);

    d->stateMachine->start();
    QCoreApplication::processEvents();
}

Snackbar::~Snackbar() = default;

void Snackbar::setAutoHideDuration(int duration)
{
    d->autoHideDuration = duration;
}

int Snackbar::autoHideDuration() const
{
    return d->autoHideDuration;
}

void Snackbar::setClickToDismissMode(bool value)
{
    d->clickToDismiss = value;
}

bool Snackbar::clickToDismissMode() const
{
    return d->clickToDismiss;
}

void Snackbar::setThemeColorsEnabled(bool value)
{
    if (d->colors.setEnabled(value))
        update();
}

bool Snackbar::themeColorsEnabled() const
{
    return d->colors.enabled();
}

void Snackbar::setBackgroundColor(const QColor &color)
{
    d->colors.set(d->backgroundColor, color);
    update();
}

QColor Snackbar::backgroundColor() const
{
    return d->colors.resolve(d->backgroundColor, QStringLiteral("text"));
}

void Snackbar::setTextColor(const QColor &color)
{
    d->colors.set(d->textColor, color);
    update();
}

QColor Snackbar::textColor() const
{
    return d->colors.resolve(d->textColor, QStringLiteral("canvas"));
}

void Snackbar::setBackgroundOpacity(qreal opacity)
{
    d->backgroundOpacity = opacity;
    update();
}

qreal Snackbar::backgroundOpacity() const
{
    return d->backgroundOpacity;
}

void Snackbar::setBoxWidth(int width)
{
    d->boxWidth = width;
    update();
}

int Snackbar::boxWidth() const
{
    return d->boxWidth;
}

void Snackbar::setFontSize(qreal size)
{
    QFont f(font());
    f.setPointSizeF(size);
    setFont(f);
    update();
}

qreal Snackbar::fontSize() const
{
    return font().pointSizeF();
}

QStringList Snackbar::messages() const
{
    return d->messages;
}

void Snackbar::addMessage(const QString &message)
{
    d->messages.push_back(message);
    d->stateMachine->postEvent(new StateTransitionEvent(SnackbarShow));
    raise();
}

void Snackbar::addInstantMessage(const QString &message)
{
    if (d->messages.isEmpty())
        d->messages.push_back(message);
    else
        d->messages.insert(1, message);
    d->stateMachine->progress();
}

void Snackbar::dequeue()
{
    if (d->messages.isEmpty())
        return;
    d->messages.removeFirst();
    d->stateMachine->postEvent(new StateTransitionEvent(d->messages.isEmpty() ? SnackbarWait : SnackbarNext));
}

void Snackbar::paintEvent(QPaintEvent *)
{
    if (d->messages.isEmpty())
        return;
    const QString message = d->messages.first();
    const int flags = Qt::AlignTop | Qt::AlignHCenter | Qt::TextWordWrap;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QBrush(backgroundColor(), Qt::SolidPattern));
    painter.setOpacity(d->backgroundOpacity);

    const QRect strip(0, 0, d->boxWidth, 40);
    QRect text = painter.boundingRect(strip, flags, message);
    const QRect united = text.united(strip);
    const QRect box = united.adjusted(-10, -10, 10, 20);

    painter.translate((width() - united.width()) / 2,
                      (height() + 10) - box.height() * (1 - d->stateMachine->offset()));
    text.moveCenter(box.center());

    painter.setPen(Qt::NoPen);
    // Three pixels more than the box drop its lower corners below the edge.
    painter.drawRoundedRect(QRect(box.topLeft(), QSize(box.width(), box.height() + 3)), 3, 3);

    painter.setPen(textColor());
    painter.drawText(text, flags, message);
}
