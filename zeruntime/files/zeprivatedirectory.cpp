#include "zeprivatedirectory.h"

#include "zeutility.h"

#include <QTemporaryDir>

namespace zemo {

struct ZePrivateDirectory::Private
{
    // In the temporary directory the name carries this process, so that a later start
    // removes it should the process be killed.
    Private(const QString &prefix, const QString &parent)
        : directory(parent.isEmpty() ? private_temp_template(prefix) : QDir(parent).filePath(prefix + QStringLiteral("-XXXXXX")))
    {
        directory.setAutoRemove(false);
    }

    QTemporaryDir directory;
};

ZePrivateDirectory::ZePrivateDirectory(const QString &prefix, const QString &parent)
    : d(new Private(prefix, parent))
{
}

ZePrivateDirectory::~ZePrivateDirectory()
{
    if (d->directory.isValid())
        force_remove_path(d->directory.path());
}

bool ZePrivateDirectory::is_valid() const
{
    return d->directory.isValid();
}

QString ZePrivateDirectory::path() const
{
    return d->directory.path();
}

}
