#ifndef ZECONSOLEFIXTURE_H
#define ZECONSOLEFIXTURE_H

#include "zebackupdisk.h"

#include <QScopedPointer>
#include <QString>
#include <QStringList>

// The system and the patches of the console's installation and rollback tests in the throwaway
// root: root's home on a tmpfs of its own, a loop-mounted /backup, an installed package
// "zcr-old" 1.0, and two extra directories, /etc/zcr-extra and /root/zcr-extra.
// - patch(): a patch that upgrades zcr-old to 2.0 (whose preinst kills the installer's process
//   group when kill_in_preinst_variable is set), adds "zcr-new", and backs up minimally with
//   both extra directories, which its pre-installation script changes before any package (and
//   then, when fail_pre_installation_variable is set, adds a directory to and fails) and its
//   post-installation script after;
// - unbacked_patch(): the same patch, making no backup;
// - initialized_patch(): the same patch, whose initialization script, run before the backup,
//   writes initialized_file;
// - later_patch(): one without packages or backup.
// An installed package "zcr-watch" is interested in the files of zcr-new: its trigger handler
// kills the process group of whoever runs it when trigger_variable is "kill" and fails only its
// first time with "fail-once"; with "fail" its postinst fails whatever it is asked to do, so
// that dpkg cannot configure it either.
// The reboot a console restore schedules becomes a recorder.
//
//     ZeConsoleFixture fixture(m_dir.path());
//     QCOMPARE(fixture.set_up(), QString());     // initTestCase
//     QCOMPARE(fixture.reset(), QString());      // init
class ZeConsoleFixture
{
public:
    static constexpr const char *patch_uuid = "7c4e2f10-5a3b-4d6e-9f81-2b3c4d5e6f70";
    static constexpr const char *later_uuid = "8d5f3021-6b4c-4e7f-8a92-3c4d5e6f7081";
    static constexpr const char *extra_etc = "/etc/zcr-extra";
    static constexpr const char *extra_root = "/root/zcr-extra";
    // Where an installation given a backup location writes its image.
    static constexpr const char *image_folder = "/backup/images";
    static constexpr const char *kill_in_preinst_variable = "ZCR_KILL_IN_PREINST";
    static constexpr const char *fail_pre_installation_variable = "ZCR_FAIL_PRE_INSTALLATION";
    static constexpr const char *trigger_variable = "ZCR_TRIGGER";
    static constexpr const char *trigger_failed_marker = "/var/tmp/zcr-trigger-failed-once";
    static constexpr const char *initialized_file = "/etc/zcr-extra/initialized";

    explicit ZeConsoleFixture(const QString &work_dir);
    ~ZeConsoleFixture();

    // Empty when done, else what failed.
    QString set_up();
    // The system as before any installation: the package, the extra directories, no history,
    // no unfinished installation, cache or backup.
    QString reset();

    QString patch() const { return m_patch; }
    QString unbacked_patch() const { return m_unbacked_patch; }
    QString initialized_patch() const { return m_initialized_patch; }
    QString later_patch() const { return m_later_patch; }
    // The folder of the default snapshots.
    QString snapshots() const { return m_snapshots; }
    ZeBackupDisk &disk() const { return *m_disk; }

private:
    enum class Initialization { None, WritesAFile };
    bool build_patch(const QString &root, bool backup, const QStringList &debs,
                     Initialization initialization = Initialization::None) const;

    QString m_work;
    QString m_patch;
    QString m_unbacked_patch;
    QString m_initialized_patch;
    QString m_later_patch;
    QString m_old_v1;
    QString m_watch;
    QString m_snapshots;
    QScopedPointer<ZeBackupDisk> m_disk;
};

#endif // ZECONSOLEFIXTURE_H
