#ifndef ZERECORDJSON_P_H
#define ZERECORDJSON_P_H

// Readers and writers shared by the JSON forms of the patch records. Every record follows one
// rule: a value of the wrong JSON type reads as the field's missing-key value, never as an
// error, and sets are written in a sorted order so that equal records give equal bytes in
// every process (Qt seeds its hashes per process, and a legacy patch's uuid is a digest of
// this text).

#include "zeutility.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaEnum>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zemo {
namespace recordjson {

inline QString text(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

// Only an integral JSON number counts: 2.5 and "2" read as the fallback.
inline int integer(const QJsonValue &value, int fallback)
{
    return value.isDouble() ? value.toInt(fallback) : fallback;
}

// A whole number that names no value of the enumeration. Cast as it is, it would be a value
// that no table, switch or key text knows: a patch of an unknown build type, say, would be
// recorded in the history without a type and never listed as installed.
template<typename Enum>
bool unknown_value(const QJsonValue &value)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    return number == std::floor(number)
        && (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()
            || !QMetaEnum::fromType<Enum>().valueToKey(int(number)));
}

// Read like integer(), but a number the enumeration does not know reads as the field's default.
template<typename Enum>
Enum enumeration(const QJsonValue &value, Enum missing, Enum field_default)
{
    if (unknown_value<Enum>(value))
        return field_default;
    return Enum(integer(value, missing));
}

template<typename Enum>
Enum enumeration(const QJsonValue &value, Enum fallback)
{
    return enumeration(value, fallback, fallback);
}

// Read like integer(), but a whole number the enumeration does not know stays such a number
// (one beyond an int's range becomes the nearest end of it), for a field whose every reader
// must see that it is unknown: an OS rule of a kind this build does not know must never hold,
// where reading it as the default would make it hold on every system.
template<typename Enum>
Enum enumeration_kept_unknown(const QJsonValue &value, Enum missing)
{
    if (!unknown_value<Enum>(value))
        return Enum(integer(value, missing));
    const double number = value.toDouble();
    return Enum(number < std::numeric_limits<int>::min()   ? std::numeric_limits<int>::min()
                : number > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                           : int(number));
}

inline bool flag(const QJsonValue &value, bool fallback)
{
    return value.isBool() ? value.toBool() : fallback;
}

// With or without braces; anything else is the null uuid.
inline QUuid uuid(const QJsonValue &value)
{
    return QUuid::fromString(text(value));
}

inline QJsonValue from_uuid(const QUuid &uuid)
{
    return uuid_text(uuid);
}

// The text the JSON layer makes of a date-time value; the reader takes it with or without
// milliseconds.
inline QDateTime datetime(const QJsonValue &value)
{
    return QDateTime::fromString(text(value), Qt::ISODateWithMs);
}

inline QJsonValue from_datetime(const QDateTime &datetime)
{
    return datetime.isValid() ? QJsonValue(datetime.toString(Qt::ISODateWithMs)) : QJsonValue();
}

inline QJsonArray sorted_texts(const QSet<QString> &set)
{
    QStringList values = set.values();
    std::sort(values.begin(), values.end());
    return QJsonArray::fromStringList(values);
}

// A non-string element reads as the empty text, which is a member too.
inline QSet<QString> text_set(const QJsonValue &value)
{
    QSet<QString> set;
    for (const QJsonValue element : value.toArray())
        set.insert(text(element));
    return set;
}

// Four spaces per level, keys of every object in ascending order.
inline QByteArray indented(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

}
}

#endif
