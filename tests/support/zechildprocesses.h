#ifndef ZECHILDPROCESSES_H
#define ZECHILDPROCESSES_H

#include <QStringList>

// The names (as the kernel keeps them, at most 15 characters) of this process's children that
// have not been reaped yet, running or ended: a program this process started is among them
// until QProcess has heard of its end.
//
//     QTRY_VERIFY(!child_process_names().contains("sudo"));   // the viewer has ended and been heard of
QStringList child_process_names();

#endif // ZECHILDPROCESSES_H
