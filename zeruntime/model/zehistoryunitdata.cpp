#include "zehistoryunitdata.h"

#include "zedefine.h"

#include <QMetaEnum>
#include <QRegularExpression>
#include <QStringList>

namespace zemo {

namespace {

const QString key_type = QStringLiteral("type");
const QString key_whatsnew = QStringLiteral("whatsnew");
const QString header_update = QStringLiteral("[update]");
const QString header_extension = QStringLiteral("[extension]");
const QString header_rollback = QStringLiteral("[rollback]");
const QString empty_line = QStringLiteral(" .");

// Readers of the file stop at its first NUL: one in a patch's text would hide every line after
// it, and the next rewrite would drop them.
QString without_nul(const QString &value)
{
    return QString(value).remove(QChar(0));
}

// A value as one line, as the reader gives it back: line breaks become blanks and the ends are
// trimmed. A line break would turn the rest of the value into continuation lines, which the
// reader adds to what's new.
QString history_line_to_text(const QString &value)
{
    static const QRegularExpression line_break(QStringLiteral("\r\n|\r|\n"));
    return without_nul(value).replace(line_break, QStringLiteral(" ")).trimmed();
}

QString build_as_key(ZeMetaType::BuildAsType type)
{
    return QString::fromLatin1(QMetaEnum::fromType<ZeMetaType::BuildAsType>().valueToKey(type));
}

}

bool ZeHistoryUnitData::operator==(const ZeHistoryUnitData &other) const
{
    return action == other.action && values == other.values;
}

void history_unit_from_text(ZeHistoryUnitData &unit, const QString &record)
{
    unit.values.clear();
    const QStringList lines = record.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (line == header_extension) {
            unit.action = ZeMetaType::HAT_InstallByZaredaver;
            unit.values.insert(key_type, build_as_key(ZeMetaType::BAT_FeatureExtensionPacks));
        } else if (line == header_update) {
            unit.action = ZeMetaType::HAT_InstallByZaredaver;
            unit.values.insert(key_type, build_as_key(ZeMetaType::BAT_SecurityFixPatch));
        } else if (line == header_rollback) {
            unit.action = ZeMetaType::HAT_RestoreByZaredaver;
        } else if (line.startsWith(key_whatsnew)) {
            const int equals = line.indexOf(QLatin1Char('='));
            unit.values.insert(key_whatsnew, equals < 0 ? QString() : line.mid(equals + 1).trimmed());
        } else if (line == empty_line) {
            unit.values[key_whatsnew].append(QLatin1Char('\n'));
        } else if (line.startsWith(QLatin1Char(' '))) {
            unit.values[key_whatsnew].append(QLatin1Char('\n') + line.trimmed());
        } else {
            const int equals = line.indexOf(QLatin1Char('='));
            if (equals < 0)
                unit.values.insert(line.trimmed(), QString());
            else
                unit.values.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
        }
    }
    // This system's records say by their keys whether they install or restore, whatever header
    // they carry.
    if (unit.values.contains(QStringLiteral("installdatetime"))) {
        unit.action = unit.values.contains(QStringLiteral("rollbackdatetime")) ? ZeMetaType::HAT_RestoreByZemo
                                                                               : ZeMetaType::HAT_InstallByZemo;
    }
}

QString history_unit_to_text(const ZeHistoryUnitData &unit)
{
    QStringList lines;
    if (unit.action == ZeMetaType::HAT_InstallByZaredaver) {
        const QString type = unit.values.value(key_type);
        if (type == build_as_key(ZeMetaType::BAT_SecurityFixPatch))
            lines.append(header_update);
        else if (type == build_as_key(ZeMetaType::BAT_FeatureExtensionPacks))
            lines.append(header_extension);
    } else if (unit.action == ZeMetaType::HAT_RestoreByZaredaver) {
        lines.append(header_rollback);
    }
    const QStringList keys = ZeDefine::instance()->history_keys(unit.action);
    for (const QString &key : keys) {
        const QString value = unit.values.value(key);
        lines.append(key + QLatin1Char('=') + (key == key_whatsnew ? history_value_to_text(value) : history_line_to_text(value)));
    }
    return lines.join(QLatin1Char('\n'));
}

QString history_value_to_text(const QString &value)
{
    QStringList parts = without_nul(value).split(QLatin1Char('\n'));
    for (int i = 1; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part.isEmpty())
            parts[i] = empty_line;
        else if (part == QLatin1String("."))
            parts[i] = QLatin1Char(' ') + empty_line; // trimmed on reading, so it is not taken for an empty line
        else
            parts[i] = QLatin1Char(' ') + part;
    }
    return parts.join(QLatin1Char('\n'));
}

}
