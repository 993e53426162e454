#ifndef ZEROLLBACKFIXTURE_H
#define ZEROLLBACKFIXTURE_H

#include "zesandboxsystem.h"
#include "zemetatype.h"

#include <QMap>
#include <QScopedPointer>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace zemo {
class ZePatch;
}

// What every way back must bring back, for the rollback tests in the throwaway root: an
// installed package "zrb-old" 1.0 that a patch upgrades to 2.0, whose configuration file
// /etc/zrb-old.conf the administrator edited, a package "zrb-new" the patch adds, and a
// directory /etc/zrb-extra that the patch's post-installation script changes (a backed-up file
// changed, a file added beside it, a file that an extra path may leave out changed too).
//
//     ZeRollbackFixture fixture(m_dir.path(), "/media/zebackup");
//     QCOMPARE(fixture.set_up(), QString());      // initTestCase
//     QCOMPARE(fixture.reset(), QString());       // init
//     const auto before = ZeRollbackFixture::capture();
//     ... install fixture.build_patch(...), roll it back ...
//     QCOMPARE(fixture.check_rolled_back(before, ZeRollbackFixture::capture(), ...), QString());
class ZeRollbackFixture
{
public:
    using State = zesandbox::SystemState;

    ZeRollbackFixture(const QString &work_dir, const QString &backup_location);

    // Empty when done, else what failed.
    QString set_up();
    QString reset();

    // The directory the post-installation script changes and an extra path names, in place of
    // /etc/zrb-extra; with a link, reset() makes it a symbolic link to the directory and the
    // patch names the link with a trailing "/". Set before reset().
    void set_extra_location(const QString &directory, const QString &link = QString());

    // Which script of the patch makes the changes to /etc/zrb-extra, and whether it then fails:
    // the post-installation script, or the pre-installation script of the patch's module
    // (module_name, for the installation's selected groups).
    enum class Script { PostInstallation, FailingPostInstallation, FailingModulePreInstallation };
    static constexpr const char *module_name = "changes";

    // A loaded patch that backs up with the strategy into the backup location's "snapshots"
    // directory; extra adds /etc/zrb-extra/ as an extra path, excluded leaves one file of it out.
    QSharedPointer<zemo::ZePatch> build_patch(zemo::ZeMetaType::BackupStrategy strategy, bool extra, bool excluded,
                                              Script script);

    static State capture() { return State::capture(); }
    // Empty when the system after the rollback is as it must be, else what differs.
    QString check_rolled_back(const State &before, const State &after, zemo::ZeMetaType::BackupStrategy strategy, bool extra,
                              bool excluded) const;
    // Empty when the administrator's upgrade of zrb-old to 3.0 with dpkg -i --force-confold,
    // after the way back, does what it does on a system no way back went through: it keeps the
    // edited configuration file and puts the maintainer's beside it. Changes the system: last.
    QString check_later_upgrade() const;
    // The text of the closing line a rollback of the strategy's backup ends with, extra telling
    // whether the backup holds extra paths.
    static QString closing_line(zemo::ZeMetaType::BackupStrategy strategy, bool extra = true);

private:
    QString m_work;
    QString m_backup_location;
    QString m_extra_dir;
    QString m_extra_link;
    QString m_old_v1;
    QString m_old_v2;
    QScopedPointer<zesandbox::EditedConffile> m_conffile;
    QString m_new;
    int m_patches = 0;
};

#endif // ZEROLLBACKFIXTURE_H
