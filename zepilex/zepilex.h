#ifndef ZEPILEX_H
#define ZEPILEX_H

#include <QSharedPointer>
#include <QWidget>

class IconButton;
class QLabel;
class QStackedWidget;
class ZePilexPrivate;

// The program's one top-level window: frameless, with its own title bar (icon, title,
// minimize, maximize and close buttons), a gradient face, resizing from its one-pixel edges
// and dragging by the title bar. Below the title bar lies the view stack; every view adds
// itself to it when it is created and makes itself current through it.
//
//     ZePilex::instance()->open(path);   // false: nothing could be opened, the window stays hidden
class ZePilex : public QWidget
{
    Q_OBJECT

public:
    static ZePilex *instance();

    explicit ZePilex(QWidget *parent = nullptr);
    ~ZePilex() override;

    // A patch path loads that patch into the installer view, an empty path shows the
    // overview. Shows the window when that succeeded and returns whether it did.
    bool open(const QString &path);

    void set_close_button_visible(bool visible);
    bool is_close_button_visible() const;

    QStackedWidget *view_stack() const;

public slots:
    // Also the title shown in the window's own title bar.
    void setWindowTitle(const QString &title);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setup_ui();
    void setup_title_bar();
    void setup_connections();
    void place_resize_regions(const QSize &size);
    void arm_resize(const QPoint &pos);
    void hover(const QPoint &pos);
    void resize_by(const QPoint &pos);
    void follow_window_state();

    QSharedPointer<ZePilexPrivate> d;
    QWidget *title_bar = nullptr;
    QWidget *title_group = nullptr;
    QLabel *icon_label = nullptr;
    QLabel *title_label = nullptr;
    QWidget *button_group = nullptr;
    IconButton *minimize_button = nullptr;
    IconButton *maximize_button = nullptr;
    IconButton *close_button = nullptr;
    QStackedWidget *m_view_stack = nullptr;
};

#endif // ZEPILEX_H
