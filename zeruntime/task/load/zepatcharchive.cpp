#include "zepatcharchive.h"

#include "archive/zearchiveextractor.h"
#include "files/zeregularfile.h"
#include "zetask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zemo {

ZePatchArchive::Copy ZePatchArchive::copy(ZeTask *task, const QString &archive, const QString &directory,
                                          const ZePatchData::VerifiedArchive *verified, QString &copy, QString &detail)
{
    QFile source;
    switch (ZeRegularFile::open(source, archive, ZeRegularFile::RefuseLinks)) {
    case ZeRegularFile::Opened:
        break;
    case ZeRegularFile::Missing:
        return Missing;
    case ZeRegularFile::NotRegular:
        detail = ZeRegularFile::refusal_text(archive);
        return Failed;
    case ZeRegularFile::Unreadable:
        detail = tr("Unable to open %1").arg(QDir::cleanPath(archive));
        return Failed;
    }
    copy = directory + QLatin1Char('/') + QFileInfo(archive).fileName();
    QByteArray md5;
    const qint64 spare = ZeArchiveExtractor::spare_bytes(directory);
    auto grown = [&source, verified] { return verified && source.pos() > verified->size; };
    auto too_large = [&source, spare] { return source.pos() > spare; };
    auto stop = [&] { return task->is_interruption_requested() || grown() || too_large(); };
    if (!ZeRegularFile::copy(source, copy, md5, stop, detail)) {
        if (task->is_interruption_requested())
            return Failed;
        if (grown())
            return Changed;
        return too_large() ? TooLarge : Failed;
    }
    if (verified && md5 != verified->md5) {
        QFile::remove(copy);
        return Changed;
    }
    return Copied;
}

}
