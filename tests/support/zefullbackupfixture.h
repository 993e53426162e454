#ifndef ZEFULLBACKUPFIXTURE_H
#define ZEFULLBACKUPFIXTURE_H

#include "zebackupdisk.h"
#include "zerollbackfixture.h"

#include <QScopedPointer>
#include <QString>

// The default strategy end to end, for the sandbox tests: a full backup (/etc, /var, /boot,
// /opt, /srv and /usr copied with rsync) made by an installation onto /backup, then taken back.
// The patch upgrades a package whose file keeps its size and modification time, so only its
// content tells the versions apart, and the user keeps files outside the directories a full
// backup holds, which must stay as they are. The machine's bulky trees that no program of the
// test reads are hidden in the throwaway root, so that the backup copies little more than the
// system the test runs on; the disk lives in a sparse image beside the test programs, named
// for each program so that two of them may run at once.
//
//     ZeFullBackupFixture fixture(m_dir.path(), "zefullbackup");
//     QCOMPARE(fixture.set_up(), QString());     // initTestCase
//     QCOMPARE(fixture.reset(), QString());      // init
//     const QString trouble = fixture.take_back(true);
class ZeFullBackupFixture
{
public:
    ZeFullBackupFixture(const QString &work_dir, const QString &image_name);
    ~ZeFullBackupFixture();

    // Empty when done, else what failed.
    QString set_up();
    QString reset();
    // Installs the patch and takes the system back: by the console's rollback, else by the
    // installation's own undo after its post-installation script failed. Empty when the system
    // is back as it was, else what differs and what the installation and the console said.
    QString take_back(bool console);

private:
    QString m_work;
    QString m_image;
    QScopedPointer<ZeBackupDisk> m_disk;
    QScopedPointer<ZeRollbackFixture> m_fixture;
};

#endif // ZEFULLBACKUPFIXTURE_H
