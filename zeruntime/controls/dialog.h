#ifndef DIALOG_H
#define DIALOG_H

#include <QScopedPointer>

#include "overlaywidget.h"

class DialogData;
class QLayout;

// An in-window modal dialog: a dark translucent layer over the parent with a white panel
// centred on it. Give the panel its content with setContentLayout(), then showDialog() and
// hideDialog(); both fade and slide. While it is shown the layer swallows the mouse; while it
// is hidden every press reaches the widgets beneath.
class Dialog : public OverlayWidget
{
    Q_OBJECT

public:
    explicit Dialog(QWidget *parent = nullptr);
    ~Dialog() override;

    QLayout *contentLayout() const;
    void setContentLayout(QLayout *layout);

public slots:
    void showDialog();
    void hideDialog();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QScopedPointer<DialogData> d;
};

#endif // DIALOG_H
