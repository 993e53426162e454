#ifndef BENCHDEB_H
#define BENCHDEB_H

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Writes a Debian package with this control data and these files (paths below the package
// root, "usr/share/doc/x/README"), their directories included, without a process: the
// benchmarks need hundreds of packages, which dpkg-deb would take longer to build than the
// measurements take. The members are uncompressed tar archives, which dpkg and apt read.
bool write_deb(const QString &path, const QByteArray &control, const QList<QPair<QByteArray, QByteArray>> &files = {});

#endif // BENCHDEB_H
