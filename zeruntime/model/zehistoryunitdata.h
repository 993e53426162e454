#ifndef ZEHISTORYUNITDATA_H
#define ZEHISTORYUNITDATA_H

#include "zemetatype.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

namespace zemo {

// One record of the installed-patch history: its kind and its key/value texts. The history
// file is shared with the system's older patcher, whose records open with "[update]",
// "[extension]" or "[rollback]"; this system's open with "name=".
struct ZeHistoryUnitData
{
    ZeMetaType::HistoryAction action = ZeMetaType::HAT_InstallByZemo;
    QMap<QString, QString> values;

    bool operator==(const ZeHistoryUnitData &other) const;
    bool operator!=(const ZeHistoryUnitData &other) const { return !(*this == other); }
};

using ZeHistoryMimeData = QList<ZeHistoryUnitData>;

// Parses one record text into the unit. The unit's values are replaced; its action changes only
// where the record says which kind it is, so callers start from a default unit.
void history_unit_from_text(ZeHistoryUnitData &unit, const QString &record);
// The record's text: its header, then exactly the keys of its kind, one line each, joined
// with line feeds and without a final one. Empty for an action outside the enumeration.
// What's new is the one value written over several lines; every other one is kept to its line.
QString history_unit_to_text(const ZeHistoryUnitData &unit);
// A multi-line value as continuation lines: later lines behind one space, empty ones as " ."
// so that no value line can open a record of its own. NUL characters are dropped.
QString history_value_to_text(const QString &value);

}

Q_DECLARE_METATYPE(zemo::ZeHistoryUnitData)

#endif
