#include "checkable.h"

#include <QCoreApplication>
#include <QEventTransition>
#include <QPainter>
#include <QSignalTransition>
#include <QState>
#include <QStateMachine>

#include "checkable_p.h"
#include "checkableicon.h"
#include "ripple.h"
#include "rippleoverlay.h"
#include "style.h"

CheckablePrivate::CheckablePrivate(Checkable *q)
    : q_ptr(q)
    , layers(q)
{
}

CheckablePrivate::~CheckablePrivate() = default;

void CheckablePrivate::init()
{
    Q_Q(Checkable);

    rippleOverlay = new RippleOverlay;
    checkedIconWidget = new CheckableIcon(QIcon(QStringLiteral(":/zemo/resource/checkbox-checked.png")), q);
    uncheckedIconWidget = new CheckableIcon(QIcon(QStringLiteral(":/zemo/resource/checkbox-unchecked.png")), q);
    stateMachine = new QStateMachine(q);
    uncheckedState = new QState;
    checkedState = new QState;
    uncheckedDisabledState = new QState;
    checkedDisabledState = new QState;
    toCheckedTransition = new QSignalTransition(q, &QAbstractButton::toggled);
    toUncheckedTransition = new QSignalTransition(q, &QAbstractButton::toggled);

    layers.add(rippleOverlay, ParentLayers::WhileOnParent);
    rippleOverlay->installEventFilter(q);

    q->setCheckable(true);
    q->setStyle(&Style::instance());
    q->setFont(QFont(QStringLiteral("Roboto"), 11, QFont::Normal, false));

    uncheckedState->setObjectName(QStringLiteral("uncheckedState"));
    checkedState->setObjectName(QStringLiteral("checkedState"));
    uncheckedDisabledState->setObjectName(QStringLiteral("uncheckedDisabledState"));
    checkedDisabledState->setObjectName(QStringLiteral("checkedDisabledState"));
    for (QState *state : {uncheckedState, checkedState, uncheckedDisabledState, checkedDisabledState})
        stateMachine->addState(state);
    stateMachine->setInitialState(uncheckedState);

    toCheckedTransition->setTargetState(checkedState);
    uncheckedState->addTransition(toCheckedTransition);
    toUncheckedTransition->setTargetState(uncheckedState);
    checkedState->addTransition(toUncheckedTransition);

    // Every enabled change flips to the other twin; the direction of the change is not looked at.
    const auto onEnabledChange = [q](QState *from, QState *to) {
        auto *transition = new QEventTransition(q, QEvent::EnabledChange);
        transition->setTargetState(to);
        from->addTransition(transition);
    };
    onEnabledChange(uncheckedState, uncheckedDisabledState);
    onEnabledChange(uncheckedDisabledState, uncheckedState);
    onEnabledChange(checkedState, checkedDisabledState);
    onEnabledChange(checkedDisabledState, checkedState);

    uncheckedDisabledState->addTransition(q, &QAbstractButton::toggled, checkedDisabledState);
    checkedDisabledState->addTransition(q, &QAbstractButton::toggled, uncheckedDisabledState);

    uncheckedState->assignProperty(checkedIconWidget, "opacity", 0);
    uncheckedState->assignProperty(uncheckedIconWidget, "opacity", 1);
    checkedState->assignProperty(checkedIconWidget, "opacity", 1);
    checkedState->assignProperty(uncheckedIconWidget, "opacity", 0);
    uncheckedDisabledState->assignProperty(checkedIconWidget, "opacity", 0);
    uncheckedDisabledState->assignProperty(uncheckedIconWidget, "opacity", 1);
    checkedDisabledState->assignProperty(checkedIconWidget, "opacity", 1);
    checkedDisabledState->assignProperty(uncheckedIconWidget, "opacity", 0);
    assignStateColors();

    stateMachine->start();
    // Enter the unchecked state now, so the button paints from its values at once.
    QCoreApplication::sendPostedEvents(stateMachine, QEvent::MetaCall);
}

void CheckablePrivate::assignStateColors()
{
    Q_Q(Checkable);
    checkedState->assignProperty(checkedIconWidget, "color", q->checkedColor());
    checkedState->assignProperty(uncheckedIconWidget, "color", q->checkedColor());
    uncheckedState->assignProperty(uncheckedIconWidget, "color", q->uncheckedColor());
    uncheckedDisabledState->assignProperty(uncheckedIconWidget, "color", q->disabledColor());
    checkedDisabledState->assignProperty(checkedIconWidget, "color", q->disabledColor());
}

void CheckablePrivate::updateRippleGeometry()
{
    Q_Q(Checkable);
    if (!rippleOverlay)
        return;
    const int grow = int(iconSize * 0.25);
    rippleOverlay->setGeometry(q->geometry().adjusted(-grow, -grow, grow, grow));
}

bool CheckablePrivate::inState(QState *state) const
{
    return stateMachine->configuration().contains(state);
}

Checkable::Checkable(QWidget *parent)
    : Checkable(*new CheckablePrivate(this), parent)
{
}

Checkable::Checkable(CheckablePrivate &d, QWidget *parent)
    : QAbstractButton(parent)
    , d_ptr(&d)
{
    d_func()->init();
}

Checkable::~Checkable() = default;

void Checkable::setLabelPosition(LabelPosition position)
{
    d_func()->labelPosition = position;
    update();
}

Checkable::LabelPosition Checkable::labelPosition() const
{
    return d_func()->labelPosition;
}

void Checkable::setTextAlignment(int alignment)
{
    d_func()->textAlignment = alignment;
    update();
}

int Checkable::textAlignment() const
{
    return d_func()->textAlignment;
}

void Checkable::setThemeColorsEnabled(bool value)
{
    Q_D(Checkable);
    if (d->colors.setEnabled(value))
        setupProperties();
}

bool Checkable::themeColorsEnabled() const
{
    return d_func()->colors.enabled();
}

void Checkable::setCheckedColor(const QColor &color)
{
    Q_D(Checkable);
    d->colors.set(d->checkedColor, color);
    setupProperties();
}

QColor Checkable::checkedColor() const
{
    Q_D(const Checkable);
    return d->colors.resolve(d->checkedColor, QStringLiteral("primary"));
}

void Checkable::setUncheckedColor(const QColor &color)
{
    Q_D(Checkable);
    d->colors.set(d->uncheckedColor, color);
    setupProperties();
}

QColor Checkable::uncheckedColor() const
{
    Q_D(const Checkable);
    return d->colors.resolve(d->uncheckedColor, QStringLiteral("primary"));
}

void Checkable::setTextColor(const QColor &color)
{
    Q_D(Checkable);
    d->colors.set(d->textColor, color);
    setupProperties();
}

QColor Checkable::textColor() const
{
    Q_D(const Checkable);
    return d->colors.resolve(d->textColor, QStringLiteral("text"));
}

void Checkable::setDisabledColor(const QColor &color)
{
    Q_D(Checkable);
    d->colors.set(d->disabledColor, color);
    setupProperties();
}

QColor Checkable::disabledColor() const
{
    Q_D(const Checkable);
    return d->colors.resolve(d->disabledColor, QStringLiteral("accent3"));
}

void Checkable::setCheckedIcon(const QIcon &icon)
{
    d_func()->checkedIconWidget->setIcon(icon);
    update();
}

QIcon Checkable::checkedIcon() const
{
    return d_func()->checkedIconWidget->icon();
}

void Checkable::setUncheckedIcon(const QIcon &icon)
{
    d_func()->uncheckedIconWidget->setIcon(icon);
    update();
}

QIcon Checkable::uncheckedIcon() const
{
    return d_func()->uncheckedIconWidget->icon();
}

void Checkable::setIconSize(qreal size)
{
    Q_D(Checkable);
    d->checkedIconWidget->setIconSize(size);
    d->uncheckedIconWidget->setIconSize(size);
    d->checkedState->assignProperty(d->checkedIconWidget, "iconSize", size);
    d->checkedDisabledState->assignProperty(d->checkedIconWidget, "iconSize", size);
    d->uncheckedState->assignProperty(d->uncheckedIconWidget, "iconSize", size);
    d->uncheckedDisabledState->assignProperty(d->uncheckedIconWidget, "iconSize", size);
    d->iconSize = size;
}

qreal Checkable::iconSize() const
{
    return d_func()->iconSize;
}

void Checkable::setSpacing(int spacing)
{
    d_func()->spacing = spacing;
}

int Checkable::spacing() const
{
    return d_func()->spacing;
}

QSize Checkable::sizeHint() const
{
    Q_D(const Checkable);
    if (text().isEmpty())
        return QSize(int(d->iconSize), int(d->iconSize));
    const int textWidth = fontMetrics().size(Qt::TextShowMnemonic, text()).width();
    return QSize(int(textWidth + d->iconSize + d->spacing), int(d->iconSize));
}

void Checkable::setupProperties()
{
    Q_D(Checkable);
    d->assignStateColors();
    if (!isEnabled()) {
        d->checkedIconWidget->setColor(disabledColor());
        d->uncheckedIconWidget->setColor(disabledColor());
    } else if (isChecked()) {
        d->checkedIconWidget->setColor(checkedColor());
    } else {
        d->uncheckedIconWidget->setColor(uncheckedColor());
    }
    update();
}

bool Checkable::event(QEvent *event)
{
    Q_D(Checkable);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        d->checkedIconWidget->setGeometry(rect());
        d->uncheckedIconWidget->setGeometry(rect());
        d->updateRippleGeometry();
        break;
    case QEvent::ParentChange:
        d->updateRippleGeometry();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

bool Checkable::eventFilter(QObject *watched, QEvent *event)
{
    Q_D(Checkable);
    // The overlay covers its whole parent by itself; pull it back around the button each time.
    if (watched == d->rippleOverlay && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        d->updateRippleGeometry();
    return QAbstractButton::eventFilter(watched, event);
}

void Checkable::mousePressEvent(QMouseEvent *)
{
    Q_D(Checkable);
    if (!isEnabled())
        return;

    // The overlay reaches a quarter icon beyond the button on every side.
    const qreal quarter = d->iconSize / 4;
    QPoint center;
    if (d->labelPosition == Right)
        center = QPoint(int(height() / 2 + quarter), int(height() / 2 + quarter));
    else
        center = QPoint(int(width() - d->iconSize / 2 + quarter), int(height() / 2 + quarter));

    const bool checked = isChecked();
    auto *ripple = new Ripple(center);
    ripple->setRadiusEndValue(checked ? 0 : 0.75 * d->iconSize);
    ripple->setColor(checked ? checkedColor() : uncheckedColor());
    if (checked)
        ripple->setOpacityStartValue(1);
    if (d->rippleOverlay)
        d->rippleOverlay->addRipple(ripple);
    else
        delete ripple;

    // The button toggles on the press itself, not on the release.
    setChecked(!checked);
    emit mousepressed();
}

void Checkable::paintEvent(QPaintEvent *)
{
    Q_D(Checkable);
    QPainter painter(this);
    painter.setPen(isEnabled() ? textColor() : disabledColor());

    const int textWidth = int(width() - d->iconSize - d->spacing);
    const QRect textRect = d->labelPosition == Left ? QRect(0, 0, textWidth, height())
                                                    : QRect(int(d->iconSize + d->spacing), 0, textWidth, height());
    painter.drawText(textRect, d->textAlignment, text());

    // Bring the icons in line with the state, so a theme change shows at this paint.
    const auto recolor = [](CheckableIcon *icon, const QColor &color) {
        if (icon->color() != color)
            icon->setColor(color);
    };
    if (d->inState(d->checkedState)) {
        recolor(d->checkedIconWidget, checkedColor());
        recolor(d->uncheckedIconWidget, checkedColor());
    } else if (d->inState(d->uncheckedState)) {
        recolor(d->uncheckedIconWidget, uncheckedColor());
    } else {
        recolor(d->uncheckedIconWidget, disabledColor());
    }
    d->assignStateColors();
}
