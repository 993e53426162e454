#ifndef DIALOGWINDOW_H
#define DIALOGWINDOW_H

#include <QWidget>

class Dialog;

// The white panel of a Dialog that carries the caller's content. Its offset is the bottom
// margin of the dialog's own layout, so animating it slides the panel up and down.
class DialogWindow : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int offset WRITE setOffset READ offset)

public:
    explicit DialogWindow(Dialog *dialog, QWidget *parent = nullptr);
    ~DialogWindow() override;

    void setOffset(int offset);
    int offset() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Dialog *const m_dialog;
};

#endif // DIALOGWINDOW_H
