#ifndef ZESECURITYWINDOW_H
#define ZESECURITYWINDOW_H

#include <QScopedPointer>

namespace zemo {

class ZeSecurityWindowPrivate;

// Holds the OS security module's guards open for a window of system writes: the constructor
// records the module's state and switches its guards off, close() (or the destructor, on any
// other way out) puts back exactly what was recorded. Each scope keeps the order its task
// has always used, since the module's tools may depend on it.
class ZeSecurityWindow
{
public:
    enum Scope {
        // File-protection switch, execution control, no-sign marker, signing tool.
        SWS_OsBackup,
        // No-sign marker, signing tool, execution control.
        SWS_Installation,
        // No-sign marker and signing tool only; execution control is neither read nor changed.
        SWS_LegacyInstallation
    };

    explicit ZeSecurityWindow(Scope scope);
    ~ZeSecurityWindow();

    // Restores the recorded state; later calls do nothing.
    void close();

    bool is_open() const;
    bool exec_control_was_enabled() const;
    // Whether opening the window found the module and switched its guards: false on a system
    // without it, where there is nothing to say about them either.
    bool switched() const;

private:
    Q_DISABLE_COPY(ZeSecurityWindow)
    QScopedPointer<ZeSecurityWindowPrivate> d;
};

} // namespace zemo

#endif // ZESECURITYWINDOW_H
