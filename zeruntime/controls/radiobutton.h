#ifndef RADIOBUTTON_H
#define RADIOBUTTON_H

#include "checkable.h"

// The kit's radio button, auto-exclusive among its siblings: an empty ring that turns into a
// ring with a filled centre when checked.
class RadioButton : public Checkable
{
    Q_OBJECT

public:
    explicit RadioButton(QWidget *parent = nullptr);
    ~RadioButton() override;

    void setupProperties() override;
};

#endif // RADIOBUTTON_H
