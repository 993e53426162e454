#ifndef ZEINSTALLQUEUE_H
#define ZEINSTALLQUEUE_H

#include "model/zepackagedata.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

namespace zemo {

// What the dependency fitting hands to the installation: the packages to install in the
// order of their dpkg runs, and why each package left out stays out.

// One dpkg run: its label (a source package name, or the circular dependency group text) and
// the packages installed together.
using ZeInstallQueueEntry = QPair<QString, QSet<ZePackageData>>;
using ZeInstallQueue = QList<ZeInstallQueueEntry>;
// Package -> the texts that tell why it is skipped (or why it breaks the environment).
using ZePackageReasons = QHash<ZePackageData, QSet<QString>>;

}

#endif // ZEINSTALLQUEUE_H
