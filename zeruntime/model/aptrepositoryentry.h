#ifndef APTREPOSITORYENTRY_H
#define APTREPOSITORYENTRY_H

#include <QDataStream>
#include <QList>
#include <QMetaType>
#include <QUrl>

namespace zemo {

// One apt archive: its address and the components taken from it. It travels through variants
// and data streams as the URL, then the component flags as a 32-bit integer.
struct AptRepositoryEntry
{
    QUrl url;
    // One bit for each AptComponent value, at the value's position.
    qint32 components = 0;

    bool operator==(const AptRepositoryEntry &other) const { return url == other.url && components == other.components; }
    bool operator!=(const AptRepositoryEntry &other) const { return !(*this == other); }
};

// Streamed as its 32-bit element count, then each entry.
using AptRepositoryEntryList = QList<AptRepositoryEntry>;

QDataStream &operator<<(QDataStream &stream, const AptRepositoryEntry &entry);
QDataStream &operator>>(QDataStream &stream, AptRepositoryEntry &entry);

}

Q_DECLARE_METATYPE(zemo::AptRepositoryEntry)

#endif
