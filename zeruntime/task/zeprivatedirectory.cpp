#include "zeprivatedirectory.h"

#include "zeutility.h"

#include <QTemporaryDir>

namespace zemo {

struct ZePrivateDirectory::Private
{
    explicit Private(const QString &prefix)
        : directory(private_temp_template(prefix))
    {
        directory.setAutoRemove(false);
    }

    QTemporaryDir directory;
};

ZePrivateDirectory::ZePrivateDirectory(const QString &prefix)
    : d(new Private(prefix))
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
