#ifndef ZEROLLBACKORDER_H
#define ZEROLLBACKORDER_H

#include "model/zehistoryunitdata.h"

namespace zemo {

// Rollbacks go newest first: an installation is rolled back only once nothing installed after
// it still stands on the system, of any patch, native or legacy. What stands is an installation
// on record that no rollback took back (later in the history), or one interrupted and not rolled
// back (started later, with its way back in the unfinished installations). A rollback from under
// it would take away what it was installed over.
//
//     ZeHistoryUnitData later;
//     if (ZeRollbackOrder::later_installation(record, later))
//         ... refuse, naming later ...
class ZeRollbackOrder
{
public:
    // The newest such installation after the given one (its history record, or the record an
    // interrupted installation would have written); false when there is none.
    static bool later_installation(const ZeHistoryUnitData &own, ZeHistoryUnitData &later);
};

}

#endif // ZEROLLBACKORDER_H
