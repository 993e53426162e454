#ifndef ZEPACKAGEFIXTURE_H
#define ZEPACKAGEFIXTURE_H

#include "model/zepackagedata.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace zemo {
class ZeProject;
}

// Package records and dpkg status stanzas written in one short line, for the tests of the
// package decisions:
//
//     "app 1.0; Source: suite; Depends: a | b (>= 2); Provides: api (= 3)"
//
// The name and version come first, then control fields separated by ";" (Depends,
// Pre-Depends, Conflicts, Breaks, Replaces, Provides with Debian's relationship syntax, Source,
// Architecture ("all" when none is given), Multi-Arch, Essential, and Force: yes for a forced package). A
// leading "!" makes the record invalid. The source is the name when none is given; the md5sum
// is derived from name, version and architecture.
namespace zefixture {

zemo::ZePackageData package_record(const QString &spec);
QList<zemo::ZePackageData> package_records(const QStringList &specs);
// The installed package as dpkg's status file holds it ("install ok installed"; an invalid
// one "install ok half-configured", or "install ok not-installed" when it has no version).
QString status_stanza(const QString &spec);
// An editable project of these packages and nothing else.
QSharedPointer<zemo::ZeProject> project_with(const QStringList &specs);

}

#endif // ZEPACKAGEFIXTURE_H
