#ifndef FLOATINGACTIONBUTTON_H
#define FLOATINGACTIONBUTTON_H

#include "raisedbutton.h"

class FloatingActionButtonPrivate;

// A round RaisedButton holding one icon that sits in a corner of its parent, at a fixed
// distance from the corner's edges, and follows the parent's size. 56 pixels across, or 40 in
// mini mode.
class FloatingActionButton : public RaisedButton
{
    Q_OBJECT

public:
    explicit FloatingActionButton(const QIcon &icon, QWidget *parent = nullptr);
    ~FloatingActionButton() override;

    void setMiniMode(bool value);
    bool isMiniMode() const;

    void setCorner(Qt::Corner corner);
    Qt::Corner corner() const;

    void setCornerOffset(int horizontal, int vertical);
    QSize cornerOffset() const;
    void setHorizontalOffset(int offset);
    int horizontalOffset() const;
    void setVerticalOffset(int offset);
    int verticalOffset() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void updateClipPath() override;

private:
    Q_DECLARE_PRIVATE(FloatingActionButton)
};

#endif // FLOATINGACTIONBUTTON_H
