#include "xatomhelper.h"

#include <QTimer>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QX11Info>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>

class XAtomHelperPrivate
{
public:
    Atom motifAtom = None;
    Atom borderRadiusAtom = None;
    Atom decorationAtom = None;
    QTimer *pollTimer = nullptr;
    bool wexoDesktop = false;
    bool compositorRunning = false;
};

namespace {

// The answer of XGetWindowProperty; frees what the server returned.
struct PropertyReply
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned char *data = nullptr;

    PropertyReply(Window window, Atom property, long length, Atom requested_type)
    {
        Display *display = QX11Info::display();
        if (!display || window == None)
            return;
        unsigned long bytes_after = 0;
        if (XGetWindowProperty(display, window, property, 0, length, False, requested_type, &type, &format, &items,
                               &bytes_after, &data) != Success) {
            type = None;
            items = 0;
            data = nullptr;
        }
    }
    ~PropertyReply()
    {
        if (data)
            XFree(data);
    }
    Q_DISABLE_COPY(PropertyReply)

    // Items of format 32 come back as longs, whatever their width on the wire.
    unsigned long item(unsigned long index) const
    {
        return format == 32 && data && index < items ? reinterpret_cast<const unsigned long *>(data)[index] : 0;
    }
};

constexpr long whole_property = 1024;

void change_property(Window window, Atom property, Atom type, const long *items, int count)
{
    Display *display = QX11Info::display();
    if (!display || window == None)
        return;
    XChangeProperty(display, window, property, type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(items), count);
    // Xlib keeps its own request buffer, which the toolkit's xcb flushes do not empty.
    XFlush(display);
}

bool intern_window_atom(QWindow *window, const QString &name, xcb_connection_t **connection, xcb_window_t *id,
                        xcb_atom_t *atom)
{
    if (!window || !QX11Info::isPlatformX11())
        return false;
    xcb_connection_t *x = QX11Info::connection();
    if (!x)
        return false;
    const QByteArray utf8 = name.toUtf8();
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, false, uint16_t(utf8.size()), utf8.constData()), nullptr);
    if (!reply)
        return false;
    *atom = reply->atom;
    std::free(reply);
    *connection = x;
    *id = xcb_window_t(window->winId());
    return true;
}

void set_window_cardinal_property(QWindow *window, const QString &name, quint32 value)
{
    xcb_connection_t *connection = nullptr;
    xcb_window_t id = 0;
    xcb_atom_t atom = 0;
    if (!intern_window_atom(window, name, &connection, &id, &atom))
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom, XCB_ATOM_CARDINAL, 32, 1, &value);
    xcb_flush(connection);
}

void set_window_string_property(QWindow *window, const QString &name, const QString &text)
{
    xcb_connection_t *connection = nullptr;
    xcb_window_t id = 0;
    xcb_atom_t atom = 0;
    if (!intern_window_atom(window, name, &connection, &id, &atom))
        return;
    const QByteArray bytes = text.toUtf8();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom, XCB_ATOM_STRING, 8, uint32_t(bytes.size()),
                        bytes.constData());
    xcb_flush(connection);
}

void delete_window_property(QWindow *window, const QString &name)
{
    xcb_connection_t *connection = nullptr;
    xcb_window_t id = 0;
    xcb_atom_t atom = 0;
    if (!intern_window_atom(window, name, &connection, &id, &atom))
        return;
    xcb_delete_property(connection, id, atom);
}

} // namespace

XAtomHelper::XAtomHelper(QObject *parent)
    : QObject(parent)
    , d(new XAtomHelperPrivate)
{
    if (!QX11Info::isPlatformX11() || !QX11Info::display())
        return;

    Display *display = QX11Info::display();
    d->motifAtom = XInternAtom(display, "_MOTIF_WM_HINTS", True);
    d->borderRadiusAtom = XInternAtom(display, "_UNITY_GTK_BORDER_RADIUS", False);
    d->decorationAtom = XInternAtom(display, "_KWIN_WEXO_DECORAION", False);

    d->wexoDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower() == QLatin1String("wexo");

    d->pollTimer = new QTimer(this);
    connect(d->pollTimer, &QTimer::timeout, this, &XAtomHelper::update_compositor);
    d->pollTimer->start(500);
}

XAtomHelper::~XAtomHelper() = default;

XAtomHelper *XAtomHelper::instance()
{
    static XAtomHelper *helper = nullptr;
    if (!helper)
        helper = new XAtomHelper;
    return helper;
}

bool XAtomHelper::is_wexo_desktop() const
{
    return d->wexoDesktop;
}

bool XAtomHelper::compositor_running() const
{
    return d->compositorRunning;
}

void XAtomHelper::update_compositor()
{
    const bool running = QX11Info::isCompositingManagerRunning();
    if (running == d->compositorRunning)
        return;
    d->compositorRunning = running;
    emit compositorToggled(running);
}

void XAtomHelper::apply_window_hints(QWidget *widget)
{
    if (!widget || window_hints_set(widget))
        return;
    if (d->wexoDesktop) {
        MotifWmHints hints;
        hints.flags = 11;
        hints.functions = 1;
        hints.decorations = 2;
        hints.input_mode = 0;
        hints.status = 1;
        set_motif_hints(widget->window()->winId(), hints);
    } else {
        widget->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    }
}

bool XAtomHelper::window_hints_set(QWidget *widget) const
{
    // Asking for the window id creates a native window; without the atom there is nothing to read.
    if (!widget || d->motifAtom == None)
        return false;
    const MotifWmHints hints = motif_hints(widget->window()->winId());
    return hints.flags == 2 && hints.functions == 1;
}

MotifWmHints XAtomHelper::motif_hints(quint64 window) const
{
    MotifWmHints hints;
    if (d->motifAtom == None)
        return hints;
    const PropertyReply reply(Window(window), d->motifAtom, 5, AnyPropertyType);
    if (reply.type == None)
        return hints;
    hints.flags = reply.item(0);
    hints.functions = reply.item(1);
    hints.decorations = reply.item(2);
    hints.input_mode = reply.item(3);
    hints.status = reply.item(4);
    return hints;
}

void XAtomHelper::set_motif_hints(quint64 window, const MotifWmHints &hints)
{
    if (d->motifAtom == None)
        return;
    const long items[] = {long(hints.flags), long(hints.functions), long(hints.decorations), long(hints.input_mode),
                          long(hints.status)};
    change_property(Window(window), d->motifAtom, d->motifAtom, items, 5);
}

void XAtomHelper::enable_blur(QWidget *widget)
{
    QTimer::singleShot(100, Qt::PreciseTimer, widget, [widget] {
        QWindow *window = widget->windowHandle();
        set_window_cardinal_property(window, QStringLiteral("_KDE_NET_WM_BLUR_BEHIND_REGION"), 0);
        set_window_string_property(window, QStringLiteral("_MUTTER_HINTS"),
                                   QStringLiteral("blur-provider=sigma:60,brightness:0.9"));
    });
}

void XAtomHelper::disable_blur(QWidget *widget)
{
    QPointer<QWidget> guarded(widget);
    QTimer::singleShot(100, Qt::PreciseTimer, this, [guarded] {
        if (!guarded)
            return;
        QWindow *window = guarded->windowHandle();
        delete_window_property(window, QStringLiteral("kwin_blur"));
        delete_window_property(window, QStringLiteral("_MUTTER_HINTS"));
    });
}

WindowCornerRadii XAtomHelper::border_radius(quint64 window) const
{
    WindowCornerRadii radii;
    if (d->borderRadiusAtom == None)
        return radii;
    const PropertyReply reply(Window(window), d->borderRadiusAtom, whole_property, XA_CARDINAL);
    if (reply.type != XA_CARDINAL || reply.items != 4)
        return radii;
    radii.top_left = reply.item(0) % 256;
    radii.top_right = reply.item(1) % 256;
    radii.bottom_left = reply.item(2) % 256;
    radii.bottom_right = reply.item(3) % 256;
    return radii;
}

void XAtomHelper::set_border_radius(quint64 window, const WindowCornerRadii &radii)
{
    if (d->borderRadiusAtom == None)
        return;
    const long items[] = {long(radii.top_left), long(radii.top_right), long(radii.bottom_left), long(radii.bottom_right)};
    change_property(Window(window), d->borderRadiusAtom, XA_CARDINAL, items, 4);
}

void XAtomHelper::set_border_radius(quint64 window, int top_left, int top_right, int bottom_left, int bottom_right)
{
    WindowCornerRadii radii;
    radii.top_left = quint64(top_left);
    radii.top_right = quint64(top_right);
    radii.bottom_left = quint64(bottom_left);
    radii.bottom_right = quint64(bottom_right);
    set_border_radius(window, radii);
}

bool XAtomHelper::wexo_decoration(quint64 window) const
{
    if (d->decorationAtom == None)
        return false;
    const PropertyReply reply(Window(window), d->decorationAtom, whole_property, d->decorationAtom);
    return reply.type == d->decorationAtom && reply.items == 1 && reply.item(0) % 256 != 0;
}

void XAtomHelper::set_wexo_decoration(quint64 window, bool on)
{
    if (d->decorationAtom == None)
        return;
    const long item = on ? 1 : 0;
    change_property(Window(window), d->decorationAtom, d->decorationAtom, &item, 1);
}

bool XAtomHelper::has_border_hint(quint64 window)
{
    const MotifWmHints hints = instance()->motif_hints(window);
    return (hints.flags & 2) && hints.flags != 2 && hints.decorations == 2;
}
