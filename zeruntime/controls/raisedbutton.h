#ifndef RAISEDBUTTON_H
#define RAISEDBUTTON_H

#include "flatbutton.h"

class RaisedButtonPrivate;

// A FlatButton that floats above its background: a drop shadow that deepens while the button
// is held down. The shadow is cast only on the wexo desktop; elsewhere the button stays flat.
class RaisedButton : public FlatButton
{
    Q_OBJECT

public:
    explicit RaisedButton(QWidget *parent = nullptr);
    explicit RaisedButton(const QString &text, QWidget *parent = nullptr);
    ~RaisedButton() override;

protected:
    RaisedButton(RaisedButtonPrivate &d, QWidget *parent = nullptr);

    bool event(QEvent *event) override;

private:
    Q_DECLARE_PRIVATE(RaisedButton)
};

#endif // RAISEDBUTTON_H
