#include "checkbox.h"

#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>

#include "checkable_p.h"
#include "checkableicon.h"

namespace {

class CheckBoxPrivate : public CheckablePrivate
{
public:
    using CheckablePrivate::CheckablePrivate;
};

} // namespace

CheckBox::CheckBox(QWidget *parent)
    : Checkable(*new CheckBoxPrivate(this), parent)
{
    Q_D(Checkable);
    d->spacing = 13;

    // The machine has already entered the unchecked state, so the mark keeps its full size
    // until the button first comes back there: the first check only fades it in.
    d->checkedState->assignProperty(d->checkedIconWidget, "iconSize", 16);
    d->uncheckedState->assignProperty(d->checkedIconWidget, "iconSize", 0);

    const auto animate = [this](QSignalTransition *transition, QObject *target, const char *property, int msecs) {
        auto *animation = new QPropertyAnimation(target, property, this);
        animation->setDuration(msecs);
        animation->setEasingCurve(QEasingCurve::Linear);
        transition->addAnimation(animation);
    };
    animate(d->toCheckedTransition, d->checkedIconWidget, "iconSize", 300);
    animate(d->toUncheckedTransition, d->checkedIconWidget, "iconSize", 1300);
    for (QSignalTransition *transition : {d->toCheckedTransition, d->toUncheckedTransition}) {
        animate(transition, d->checkedIconWidget, "opacity", 440);
        animate(transition, d->uncheckedIconWidget, "opacity", 440);
        animate(transition, d->uncheckedIconWidget, "color", 440);
    }
}

CheckBox::~CheckBox() = default;
