#ifndef ZELOADTESTPATCH_H
#define ZELOADTESTPATCH_H

#include <QSharedPointer>
#include <QString>

namespace zemo {
class ZePatch;
}

// Opens a patch directory with the real loading task, as the front ends do; null when the
// loader gives no patch.
QSharedPointer<zemo::ZePatch> load_test_patch(const QString &root, const QString &key = QString());

#endif // ZELOADTESTPATCH_H
