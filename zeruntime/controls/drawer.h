#ifndef DRAWER_H
#define DRAWER_H

#include <QScopedPointer>

#include "overlaywidget.h"

class DrawerData;
class QLayout;

// A side panel that slides in from the parent's left edge. Fill it with setDrawerLayout(),
// then openDrawer() and closeDrawer(). In overlay mode it dims the parent while open and a
// press outside the panel closes it.
class Drawer : public OverlayWidget
{
    Q_OBJECT

public:
    explicit Drawer(QWidget *parent = nullptr);
    ~Drawer() override;

    void setDrawerWidth(int width);
    int drawerWidth() const;

    void setDrawerLayout(QLayout *layout);
    QLayout *drawerLayout() const;

    void setClickOutsideToClose(bool state);
    bool clickOutsideToClose() const;

    void setAutoRaise(bool state);
    bool autoRaise() const;

    void setOverlayMode(bool value);
    bool overlayMode() const;

public slots:
    void openDrawer();
    void closeDrawer();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QScopedPointer<DrawerData> d;
};

#endif // DRAWER_H
