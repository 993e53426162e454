#include "aptrepositoryentry.h"

namespace zemo {

QDataStream &operator<<(QDataStream &stream, const AptRepositoryEntry &entry)
{
    return stream << entry.url << entry.components;
}

QDataStream &operator>>(QDataStream &stream, AptRepositoryEntry &entry)
{
    return stream >> entry.url >> entry.components;
}

}
