#ifndef TAGBUTTON_H
#define TAGBUTTON_H

#include <QPushButton>

// A small blue tag with white text that paints itself completely; it is as large as its text
// plus a 5-pixel margin all round and lightens while the mouse is over it.
class TagButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TagButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif // TAGBUTTON_H
