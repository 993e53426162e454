#ifndef ZEFAKETOOL_H
#define ZEFAKETOOL_H

#include <QString>
#include <QStringList>

// Writes an executable /bin/sh script named name into directory, with body as its text after
// the interpreter line; returns its path (empty when it could not be written). Put directory
// first on PATH to stand the script in for a system program.
QString write_fake_tool(const QString &directory, const QString &name, const QString &body);

// Puts directory in front of PATH (or makes it the only entry) for the rest of the test.
void prepend_to_path(const QString &directory);
void replace_path(const QString &directory);

// Makes every reboot the search path finds a recorder that appends the time to marker, for as
// long as the throwaway root lives (the detached shell of a restore may outlive a test). False
// when one could not be replaced.
bool record_reboots(const QString &marker);

// The lines of a text file that fake tools append to; empty when it does not exist.
QStringList read_lines(const QString &path);

#endif // ZEFAKETOOL_H
