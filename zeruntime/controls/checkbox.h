#ifndef CHECKBOX_H
#define CHECKBOX_H

#include "checkable.h"

// The kit's check box: a disc with a cut-out check mark that grows and fades in when checked
// and shrinks away when unchecked, over an empty ring.
class CheckBox : public Checkable
{
    Q_OBJECT

public:
    explicit CheckBox(QWidget *parent = nullptr);
    ~CheckBox() override;
};

#endif // CHECKBOX_H
