#include "zetask_osbackup_p.h"

#include "deb822/deb822databaselock.h"
#include "deb822/deb822records.h"
#include "files/zetaskrunners.h"
#include "zedefine.h"

#include <QDir>
#include <QFileInfo>

namespace zemo {

void ZeTask_OsBackup::put_back_dpkg_records(const QString &store)
{
    const ZeDefine *define = ZeDefine::instance();
    d->dpkg_records_left.clear();
    d->dpkg_records_missing = false;
    const QString directory = QDir(store).filePath(define->package_records_name());
    if (QDir(store).entryList({QStringLiteral("*.deb")}, QDir::Files | QDir::Hidden).isEmpty())
        return;
    if (!QFileInfo::exists(directory)) {
        d->dpkg_records_missing = true;
        log(ZeMetaType::Warning, tr("The backup keeps no record of dpkg's own of the packages it put back: dpkg now takes their "
                                    "configuration files as they are for the maintainer's versions."));
        return;
    }
    QList<Deb822Record> records;
    QString error;
    if (!Deb822Records::load(directory, &records, &error)) {
        d->dpkg_records_left = tr("The backup's copy of them cannot be read: %1").arg(error);
        log(ZeMetaType::Error, d->dpkg_records_left);
        return;
    }
    if (records.isEmpty() || finish_if_interrupted())
        return;
    log(ZeMetaType::Info, tr("Putting back dpkg's records of the reinstalled packages..."));

    // dpkg has no interface for its records of configuration files, and the one for selections
    // rewrites other packages' priorities from its list of available packages: they are written
    // as dpkg writes them, under its locks.
    const QString database = QFileInfo(define->dpkg_status_path()).path();
    QStringList names;
    Deb822Records::Outcome outcome = Deb822Records::Outcome::Failed;
    for (;;) {
        if (!wait_for_dpkg_unlock(this))
            return;
        const Deb822DatabaseLock lock;
        if (lock.is_held()) {
            outcome = Deb822Records::put_back(database, records, &names, &error);
            break;
        }
        if (!lock.is_busy()) {
            error = lock.error_text();
            break;
        }
    }
    switch (outcome) {
    case Deb822Records::Outcome::PutBack:
        // A package dpkg holds in another version is the ending's to name.
        if (!names.isEmpty())
            d->dpkg_records_left = tr("dpkg does not hold these packages in the version recorded: %1").arg(names.join(QStringLiteral(", ")));
        break;
    case Deb822Records::Outcome::Unfinished:
        d->dpkg_records_left = names.isEmpty()
                                   ? tr("dpkg has changes to its database that it has not written into it yet.")
                                   : tr("dpkg left these packages unfinished: %1").arg(names.join(QStringLiteral(", ")));
        break;
    case Deb822Records::Outcome::Failed:
        d->dpkg_records_left = tr("dpkg's database could not be written: %1").arg(error);
        break;
    }
    if (!d->dpkg_records_left.isEmpty())
        log(ZeMetaType::Error, tr("dpkg's records of the reinstalled packages were not put back. %1").arg(d->dpkg_records_left));
}

}
