#ifndef ZELEGACYCONSOLEFIXTURE_H
#define ZELEGACYCONSOLEFIXTURE_H

#include "zebackupdisk.h"
#include "zesandboxsystem.h"

#include <QMap>
#include <QScopedPointer>
#include <QString>

// The system and the legacy patch of the console's legacy rollback tests in the throwaway root:
// root's home on a tmpfs of its own, a loop-mounted /backup, an installed package "zpa" 1.0, whose
// configuration file conffile the administrator edited, and a settings file /etc/zlg/settings.conf. The patch has one module "core" that upgrades zpa to
// 2.0 (whose preinst kills the installer's process group when kill_in_preinst_variable is set)
// and adds "zpb"; its before-install script changes the settings file and adds script_file
// (then kills the process group when kill_in_script_variable is set, or fails when
// fail_before_install_variable is set), and its after-install script fails when
// fail_after_install_variable is set. A legacy patch carries no file backup:
// what the script changed is what a rollback leaves.
// The patch of the form SharedModules has two modules that share packages, as real ones do:
// "one" upgrades zpa to 2.0 and zpx (installed at 1.0) to 2.0 and adds "zpshared"; "two" carries
// zpx 2.0 and zpshared again. Each module's before-install script changes nothing and kills the
// process group when kill_in_script_variable names its module.
// tools() holds a dpkg-repack that counts its calls and kills the process group at the start of
// the call that kill_before_repack_variable numbers, or once the real one has built its package
// in the call that kill_after_repack_variable numbers, and fails the call that
// fail_repack_variable numbers: put it first on the program's PATH.
// watcher() is a package "zlg-watch", installed by no one but the test that wants it, interested
// in what zpa ships: its trigger handler kills the process group of whoever runs it when
// kill_in_trigger_variable is set.
// The reboot a console restore schedules becomes a recorder.
//
//     ZeLegacyConsoleFixture fixture(m_dir.path());
//     QCOMPARE(fixture.set_up(), QString());     // initTestCase
//     QCOMPARE(fixture.reset(), QString());      // init
//     run_console({"--install", fixture.patch(ZeLegacyConsoleFixture::SquashfsImage)});
class ZeLegacyConsoleFixture
{
public:
    // The ".pprom" of NoBackupDeclarationFile lies in a tree of its own that carries the marker
    // that the patch keeps no backup.
    enum Form { DeclarationFile, SquashfsImage, TarArchive, NoBackupDeclarationFile, SharedModules };

    static constexpr const char *settings_file = "/etc/zlg/settings.conf";
    static constexpr const char *conffile = "/etc/zpa.conf";
    static constexpr const char *script_file = "/etc/zlg/added-by-script";
    static constexpr const char *kill_in_preinst_variable = "ZLG_KILL_IN_PREINST";
    static constexpr const char *kill_in_script_variable = "ZLG_KILL_IN_SCRIPT";
    static constexpr const char *fail_before_install_variable = "ZLG_FAIL_BEFORE_INSTALL";
    static constexpr const char *fail_after_install_variable = "ZLG_FAIL_AFTER_INSTALL";
    static constexpr const char *kill_before_repack_variable = "ZLG_KILL_BEFORE_REPACK";
    static constexpr const char *kill_after_repack_variable = "ZLG_KILL_AFTER_REPACK";
    static constexpr const char *fail_repack_variable = "ZLG_FAIL_REPACK";
    static constexpr const char *kill_in_trigger_variable = "ZLG_KILL_IN_TRIGGER";

    explicit ZeLegacyConsoleFixture(const QString &work_dir);
    ~ZeLegacyConsoleFixture();

    // Empty when done, else what failed.
    QString set_up();
    // The system as before any installation: zpa 1.0 and zpx 1.0, the settings file as it was, no
    // history, no unfinished installation, cache or backup, no watcher; dpkg-repack's calls
    // counted afresh.
    QString reset();

    // Empty when the administrator's upgrade of zpa to 3.0 with dpkg -i --force-confold, after
    // the way back, does what it does on a system no way back went through: it keeps the edited
    // configuration file and puts the maintainer's beside it. Changes the system: last.
    QString check_later_upgrade() const;

    // The patch file of the form: the ".pprom" beside its tree, or a ".pp".
    QString patch(Form form) const { return m_patches.value(form); }
    // The watcher's package file.
    QString watcher() const { return m_watcher; }
    // The folder of the default snapshots.
    QString snapshots() const { return m_snapshots; }
    // The folder of the counting dpkg-repack.
    QString tools() const { return m_tools; }

private:
    QString m_work;
    QString m_zpa_v1;
    QScopedPointer<zesandbox::EditedConffile> m_conffile;
    QString m_zpx_v1;
    QString m_watcher;
    QString m_tools;
    QString m_repack_count;
    QMap<Form, QString> m_patches;
    QString m_snapshots;
    QScopedPointer<ZeBackupDisk> m_disk;
};

#endif // ZELEGACYCONSOLEFIXTURE_H
