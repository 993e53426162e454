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

// The ring keeps the unchecked colour when the button is checked; only the centre takes the
// checked colour.
void assign_radio_colors(CheckablePrivate *d, const RadioButton *button)
{
    d->checkedState->assignProperty(d->checkedIconWidget, "color", button->checkedColor());
    d->checkedState->assignProperty(d->uncheckedIconWidget, "color", button->uncheckedColor());
    d->uncheckedState->assignProperty(d->uncheckedIconWidget, "color", button->uncheckedColor());
}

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
    // The machine has already entered the unchecked state: hide the centre by hand.
    checkedIcon->setIconSize(0);

    assign_radio_colors(d, this);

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
    assign_radio_colors(d, this);
}
