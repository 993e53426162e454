#ifndef ZEPILEXGUI_H
#define ZEPILEXGUI_H

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zemo {

// The windowed start. An ordinary user's instance (and root's without --jumpout) relaunches the
// program as root through pkexec and ends with that instance's status, or with 0 as soon as the
// root instance signals that it runs. The root instance opens the main window on the patch of
// --info or --install (the overview without one) and returns 1 when that fails, else the
// status of the event loop.
int run_gui(int argc, char **argv);

// The root instance's arguments: ours as received but for the key options, then --jumpout and
// --curpath with the working directory, whose blanks travel as the colon separator. The key
// options go to key_input, each argument ended by a NUL byte, for the root instance's standard
// input; when there are any, --keys-on-stdin tells the root instance to read them there.
QStringList relaunch_arguments(const QStringList &arguments, const QString &working_directory, QByteArray &key_input);

} // namespace zemo

#endif // ZEPILEXGUI_H
