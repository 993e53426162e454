#include "zerollbackorder.h"

#include "model/zehistory.h"
#include "zeinstalljournal.h"

#include <algorithm>

namespace zemo {

namespace {

const QString key_uuid = QStringLiteral("uuid");
const QString key_install_time = QStringLiteral("installdatetime");

}

bool ZeRollbackOrder::later_installation(const ZeHistoryUnitData &own, ZeHistoryUnitData &later)
{
    const QString since = own.values.value(key_install_time);
    const auto is_own = [&own, &since](const ZeHistoryUnitData &unit) {
        return unit.values.value(key_uuid) == own.values.value(key_uuid) && unit.values.value(key_install_time) == since;
    };
    ZeHistory *history = ZeHistory::instance();
    history->update();
    const ZeHistoryMimeData standing = history->standing_installations();
    // The newest record that is the installation's own: an older one of the same patch was
    // installed before it.
    const auto own_record = std::find_if(standing.crbegin(), standing.crend(), is_own);
    const auto position = own_record == standing.crend() ? standing.cend() : own_record.base() - 1;
    ZeHistoryMimeData found;
    for (auto unit = standing.cbegin(); unit != standing.cend(); ++unit) {
        if (position != standing.cend() ? unit > position : unit->values.value(key_install_time) > since)
            found << *unit;
    }
    for (const ZeInstallJournal::Entry &entry : ZeInstallJournal().restorable(history->installed_patches())) {
        if (!is_own(entry.record) && entry.record.values.value(key_install_time) > since)
            found << entry.record;
    }
    if (found.isEmpty())
        return false;
    later = found.first();
    for (const ZeHistoryUnitData &unit : qAsConst(found)) {
        if (unit.values.value(key_install_time) >= later.values.value(key_install_time))
            later = unit;
    }
    return true;
}

}
