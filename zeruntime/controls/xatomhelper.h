#ifndef XATOMHELPER_H
#define XATOMHELPER_H

#include <QObject>
#include <QScopedPointer>

class QWidget;
class XAtomHelperPrivate;

// The standard Motif window-manager hints property, item by item.
struct MotifWmHints
{
    quint64 flags = 0;
    quint64 functions = 0;
    quint64 decorations = 0;
    quint64 input_mode = 0;
    quint64 status = 0;
};

// The four corner radii of a window, in the order they stand in the property.
struct WindowCornerRadii
{
    quint64 top_left = 0;
    quint64 top_right = 0;
    quint64 bottom_left = 0;
    quint64 bottom_right = 0;
};

// How the program's frameless windows talk to the X11 window manager and compositor.
// apply_window_hints() once when a window is built: on the wexo desktop it asks for a border
// without title bar through the Motif hints, elsewhere it makes the window frameless.
// compositor_running() is polled every 500 ms and changes are announced by compositorToggled.
// Outside X11 nothing is asked of any server and no polling runs.
class XAtomHelper : public QObject
{
    Q_OBJECT

public:
    static XAtomHelper *instance();
    ~XAtomHelper() override;

    bool is_wexo_desktop() const;
    bool compositor_running() const;

    void apply_window_hints(QWidget *widget);
    bool window_hints_set(QWidget *widget) const;

    MotifWmHints motif_hints(quint64 window) const;
    void set_motif_hints(quint64 window, const MotifWmHints &hints);

    void enable_blur(QWidget *widget);
    void disable_blur(QWidget *widget);

    WindowCornerRadii border_radius(quint64 window) const;
    void set_border_radius(quint64 window, const WindowCornerRadii &radii);
    void set_border_radius(quint64 window, int top_left, int top_right, int bottom_left, int bottom_right);

    bool wexo_decoration(quint64 window) const;
    void set_wexo_decoration(quint64 window, bool on);

    static bool has_border_hint(quint64 window);

signals:
    void compositorToggled(bool running);

protected slots:
    void update_compositor();

private:
    explicit XAtomHelper(QObject *parent = nullptr);

    QScopedPointer<XAtomHelperPrivate> d;
};

#endif // XATOMHELPER_H
