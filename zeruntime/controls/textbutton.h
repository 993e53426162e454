#ifndef TEXTBUTTON_H
#define TEXTBUTTON_H

#include <QPushButton>

// A rounded button that paints itself in the colours of its state; a checkable one stays gray
// until it is checked. It darkens while pressed and, less, while the mouse is over it.
class TextButton : public QPushButton
{
    Q_OBJECT

public:
    enum State {
        Flat = 0,
        Normal = 1,
        Lighter = 2,
        Warning = 3,
        Danger = 4,
    };
    Q_ENUM(State)

    explicit TextButton(QWidget *parent = nullptr);

    State getState() const;
    void setState(State value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    State state = Normal;
};

#endif // TEXTBUTTON_H
