#ifndef XVFBRERUN_H
#define XVFBRERUN_H

#include <QProcessEnvironment>
#include <QString>

// Runs one function of the current Qt Test program again in a child process on a private
// Xvfb server (through xvfb-run), with the xcb platform and the given extra environment.
// Returns false with the reason in *why when xvfb-run is missing (a test then skips); else
// true, with *passed telling whether the child's test passed and *output holding what it printed.
bool rerun_under_xvfb(const QString &function, const QProcessEnvironment &extra, bool *passed, QString *output,
                      QString *why);

// True in the child that rerun_under_xvfb started.
bool running_under_xvfb();

#endif // XVFBRERUN_H
