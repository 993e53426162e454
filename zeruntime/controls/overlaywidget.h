#ifndef OVERLAYWIDGET_H
#define OVERLAYWIDGET_H

#include <QWidget>

// A child layer that always covers its parent exactly and follows it through moves, resizes
// and reparenting. Subclasses that need another rectangle override overlayGeometry().
class OverlayWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OverlayWidget(QWidget *parent = nullptr);
    ~OverlayWidget() override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    virtual QRect overlayGeometry() const;
};

#endif // OVERLAYWIDGET_H
