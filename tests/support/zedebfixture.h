#ifndef ZEDEBFIXTURE_H
#define ZEDEBFIXTURE_H

#include <QByteArray>
#include <QMap>
#include <QString>

// Real ".deb" files with chosen contents, built by dpkg-deb for the tests of the package
// readers:
//
//     const QString deb = zefixture::build_deb(dir, "pkg",
//         {{"usr/share/doc/pkg/changelog.Debian.gz", zefixture::gzip("pkg (1.0) ...")}},
//         {{"templates", "Template: pkg/question\nType: boolean\n"}});
//
// files are paths below the package root (a path ending in "/" is an empty directory),
// control_files are members next to DEBIAN/control (maintainer scripts made executable), links
// are path -> link target below the package root or, with a "DEBIAN/" path, in the control
// data. The package is "Architecture: all" of the version. Empty on failure.
namespace zefixture {

QString build_deb(const QString &directory, const QString &name, const QMap<QString, QByteArray> &files,
                  const QMap<QString, QByteArray> &control_files = {}, const QMap<QString, QString> &links = {},
                  const QString &version = QStringLiteral("1.0"));
QByteArray gzip(const QByteArray &data);

}

#endif // ZEDEBFIXTURE_H
