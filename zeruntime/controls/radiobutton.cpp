#include "radiobutton.h"

#include <QPropertyAnimation>
#include <QState>
#include <QStateMachine>

#include "checkable_p.h"
#include "checkableicon.h"

namespace {

class RadioButtonPrivate : public CheckablePrivate
{
public:
    using CheckablePrivate::CheckablePrivate;
};

} // namespace

RadioButton::RadioButton(QWidget *parent)
    : Checkable(*new RadioButtonPrivate(this), parent)
{
    Q_D(Checkable);
    setAutoExclusive(true);
    setCheckedIcon(QIcon(QStringLiteral(":/zemo/resource/checkbox-indeterminate.png")));
    setUncheckedIcon(QIcon(QStringLiteral(":/zemo/resource/checkbox-unchecked.png")));

    CheckableIcon *checkedIcon = d->checkedIconWidget;
    CheckableIcon *uncheckedIcon = d->uncheckedIconWidget;
    for (QState *state : {d->uncheckedState, d->uncheckedDisabledState}) {
        state->assignProperty(checkedIcon, "iconSize", 0);
        state->assignProperty(uncheckedIcon, "iconSize", 16);
    }
    for (QState *state : {d->checkedState, d->checkedDisabledState}) {
        state->assignProperty(uncheckedIcon, "iconSize", 0);
        state->assignProperty(checkedIcon, "iconSize", 16);
    }
    d->uncheckedState->assignProperty(checkedIcon, "opacity", 0);
    d->uncheckedState->assignProperty(uncheckedIcon, "opacity", 1);
    d->checkedState->assignProperty(uncheckedIcon, "opacity", 0);
    d->checkedState->assignProperty(checkedIcon, "opacity", 1);

    // The machine has already entered the unchecked state: hide the centre by hand.
    checkedIcon->setIconSize(0);

    d->checkedState->assignProperty(checkedIcon, "color", checkedColor());
    d->checkedState->assignProperty(uncheckedIcon, "color", uncheckedColor());
    d->uncheckedState->assignProperty(uncheckedIcon, "color", uncheckedColor());

    for (auto [icon, property] : {std::pair<QObject *, const char *>{checkedIcon, "iconSize"},
                                  {uncheckedIcon, "iconSize"},
                                  {uncheckedIcon, "opacity"},
                                  {checkedIcon, "opacity"}}) {
        auto *animation = new QPropertyAnimation(icon, property, this);
        animation->setDuration(250);
        d->stateMachine->addDefaultAnimation(animation);
    }
}

RadioButton::~RadioButton() = default;

void RadioButton::setupProperties()
{
    Checkable::setupProperties();
    Q_D(Checkable);
    d->checkedState->assignProperty(d->checkedIconWidget, "color", checkedColor());
    d->checkedState->assignProperty(d->uncheckedIconWidget, "color", uncheckedColor());
    d->uncheckedState->assignProperty(d->uncheckedIconWidget, "color", uncheckedColor());
}
