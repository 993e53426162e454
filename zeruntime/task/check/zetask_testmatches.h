#ifndef ZETASK_TESTMATCHES_H
#define ZETASK_TESTMATCHES_H

#include "model/zeanchordata.h"
#include "model/zeosmatchdata.h"
#include "zetask.h"

#include <QSharedPointer>

namespace zemo {

class ZePatch;
class ZeTask_TestMatchesPrivate;

// Decides whether the running system fits a patch's OS matching rules: takes a fresh
// system snapshot and passes when any one rule holds (a patch without rules passes).
// Start it, wait for its thread, and read passed() when code() is 0.
class ZeTask_TestMatches : public ZeTask
{
    Q_OBJECT

public:
    explicit ZeTask_TestMatches(QSharedPointer<ZePatch> patch, QObject *parent = nullptr);
    ~ZeTask_TestMatches() override;

    bool passed() const;

    // Whether one rule holds for the snapshot; a custom file that is missing, unreadable,
    // not a regular file or too large makes the rule fail.
    static bool rule_holds(const ZeOsMatchData &rule, const ZeAnchorData &anchor);

protected:
    void run() override;

private:
    QSharedPointer<ZeTask_TestMatchesPrivate> d;
};

} // namespace zemo

#endif // ZETASK_TESTMATCHES_H
