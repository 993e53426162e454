#ifndef SIDEBAR_H
#define SIDEBAR_H

#include <QMap>
#include <QSharedPointer>
#include <QWidget>

class IconButton;
class QButtonGroup;
class QGraphicsDropShadowEffect;
class QLabel;
class QPropertyAnimation;
class QVBoxLayout;

// A vertical bar of square icon buttons of which one is current, marked by a short rounded
// stroke that slides along the left edge. Hovering a button floats its name beside it;
// separators can be put between groups. A click, or setCurrentItem, emits triggered with the
// button's name, also for the button that already is current.
class SideBar : public QWidget
{
    Q_OBJECT

public:
    explicit SideBar(QWidget *parent = nullptr);
    ~SideBar() override;

    void addItem(const QString &name, const QIcon &icon, const QString &tip);
    void removeItem(const QString &name);
    void addSeparator();

public slots:
    void setCurrentItem(const QString &name);

signals:
    void triggered(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void moveMarker();
    void paintMarker();
    void showTip(IconButton *button);

    QSharedPointer<QGraphicsDropShadowEffect> shadowEffect;
    QSharedPointer<QVBoxLayout> itemLayout;
    QSharedPointer<QButtonGroup> buttonGroup;
    QMap<QString, IconButton *> items;
    QSharedPointer<QWidget> marker;
    QSharedPointer<QPropertyAnimation> markerAnimation;
    QSharedPointer<QLabel> tipLabel;
};

#endif // SIDEBAR_H
