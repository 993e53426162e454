#include "zefullbackupfixture.h"

#include "model/zepatch.h"
#include "zefaketool.h"
#include "zesandboxsystem.h"
#include "zetestinstallation.h"
#include "zeutility.h"
#include "zewholeoutput.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>

#include <sys/statvfs.h>

using zemo::ZeMetaType;
using zesandbox::write_file;

namespace {

// The default backup partition, on a sparse image beside the test programs: the whole system's
// backup does not fit the throwaway root's memory.
const QString backup_mount = QStringLiteral("/backup");
const QString backup_location = QStringLiteral("/backup/zemo-full");
const QString reboot_marker = QStringLiteral("/var/tmp/zefullbackup-rebooted");
// What the user keeps outside the directories a full backup holds.
const QStringList user_places = {QStringLiteral("/home/zefull-user"), QStringLiteral("/root/zefull-notes"),
                                 QStringLiteral("/backup/user-files")};

// Bulky trees of this machine that no program of the test reads: below these folders, each
// directory larger than this is hidden under an empty file system of its own in the throwaway
// root, so the full backup copies the system the test runs on and little else. What the test's
// programs load stays: the shared libraries and the locales.
const QStringList bulky_parents = {QStringLiteral("/usr/lib"), QStringLiteral("/usr/lib/x86_64-linux-gnu"),
                                   QStringLiteral("/usr/share"), QStringLiteral("/usr/local"), QStringLiteral("/opt"),
                                   QStringLiteral("/var/cache")};
const QStringList kept_trees = {QStringLiteral("/usr/lib/x86_64-linux-gnu"), QStringLiteral("/usr/lib/locale")};
const QStringList bulky_trees = {QStringLiteral("/usr/include")};
constexpr quint64 bulky_kib = 32 * 1024;

// Empty when the bulky trees are hidden, else what failed.
QString hide_bulky_trees()
{
    QStringList candidates = bulky_trees;
    for (const QString &parent : bulky_parents) {
        for (const QString &name : QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            candidates << parent + '/' + name;
    }
    QString sizes;
    QProcess du;
    du.start("du", QStringList{"-s", "-k", "--one-file-system", "--"} + candidates);
    if (!du.waitForFinished(-1))
        return QStringLiteral("du did not end");
    for (const QString &line : QString::fromLocal8Bit(du.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QString tree = line.section('\t', 1);
        if (line.section('\t', 0, 0).toULongLong() < bulky_kib || kept_trees.contains(tree) || QFileInfo(tree).isSymLink())
            continue;
        int status = -1;
        const QByteArray output = zesandbox::command("mount", {"-t", "tmpfs", "-o", "mode=0755,size=1m", "zefull-hidden", tree}, &status);
        if (status != 0)
            return QString::fromUtf8(output);
    }
    return QString();
}

// Every file below the user's places with its content.
QMap<QString, QByteArray> user_files()
{
    QMap<QString, QByteArray> files;
    for (const QString &place : user_places) {
        QDirIterator it(place, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            files.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
        }
    }
    return files;
}

// The bytes the built-in sources hold, as du counts them.
quint64 system_bytes()
{
    QProcess du;
    du.start("du", {"-sbc", "/etc", "/var", "/boot", "/opt", "/srv", "/usr"});
    du.waitForFinished(-1);
    const QStringList lines = QString::fromLocal8Bit(du.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? 0 : lines.last().section('\t', 0, 0).toULongLong();
}

}

ZeFullBackupFixture::ZeFullBackupFixture(const QString &work_dir, const QString &image_name)
    : m_work(work_dir)
    , m_image(QStringLiteral(ZE_TEST_BUILD_DIR "/") + image_name + QStringLiteral(".ext4"))
{
}

ZeFullBackupFixture::~ZeFullBackupFixture() = default;

QString ZeFullBackupFixture::set_up()
{
    const QString hidden = hide_bulky_trees();
    if (!hidden.isEmpty())
        return hidden;
    // Room for one backup of the system, with a quarter to spare for the file system's share.
    const quint64 needed = system_bytes() / 4 * 5;
    struct statvfs room;
    if (::statvfs(ZE_TEST_BUILD_DIR, &room) != 0)
        return QStringLiteral("cannot measure the disk of ") + ZE_TEST_BUILD_DIR;
    const quint64 available = quint64(room.f_bavail) * room.f_frsize;
    if (available < needed)
        return QStringLiteral("a full backup needs %1 GiB free on the disk of %2, which has %3 GiB")
            .arg(double(needed) / (1 << 30), 0, 'f', 1)
            .arg(ZE_TEST_BUILD_DIR)
            .arg(double(available) / (1 << 30), 0, 'f', 1);
    m_disk.reset(new ZeBackupDisk(backup_mount, m_work, QString::number(needed / (1 << 20) + 1024) + "M", m_image));
    const QString disk = m_disk->set_up();
    if (!disk.isEmpty())
        return disk;
    m_fixture.reset(new ZeRollbackFixture(m_work, backup_location));
    const QString fixture = m_fixture->set_up();
    if (!fixture.isEmpty())
        return fixture;
    return record_reboots(reboot_marker) ? QString() : QStringLiteral("cannot replace reboot");
}

QString ZeFullBackupFixture::reset()
{
    const QString fixture = m_fixture->reset();
    if (!fixture.isEmpty())
        return fixture;
    for (const QString &place : user_places) {
        if (!QDir(place).removeRecursively())
            return QStringLiteral("cannot remove ") + place;
    }
    const bool written = write_file("/home/zefull-user/notes.txt", "the user's notes\n")
                         && write_file("/root/zefull-notes/todo.txt", "root's notes\n")
                         && write_file("/backup/user-files/photo.raw", QByteArray(4096, 'p'));
    return written ? QString() : QStringLiteral("cannot write the user's files");
}

QString ZeFullBackupFixture::take_back(bool console)
{
    const QSharedPointer<zemo::ZePatch> patch = m_fixture->build_patch(ZeMetaType::BS_Full, false, false,
                                                                        console ? ZeRollbackFixture::Script::PostInstallation
                                                                                : ZeRollbackFixture::Script::FailingPostInstallation);
    if (!patch)
        return QStringLiteral("cannot build the patch");
    const ZeRollbackFixture::State before = ZeRollbackFixture::capture();
    QElapsedTimer clock;
    clock.start();

    ZeTestInstallation install(patch);
    install.start();
    if (!install.wait(1800000))
        return QStringLiteral("the installation did not end");
    const QString log = "\n--- installation ---\n" + task_output(&install);
    const qint64 installed = clock.restart();
    if (install.code() != (console ? 0 : -(ZeMetaType::IF_ExecutingPostConfigurationScript + 1)))
        return QStringLiteral("unexpected end of the installation") + log;

    // Written once the backup was taken: the user's files outside the sources stay whatever
    // the rollback does.
    if (!write_file("/home/zefull-user/later.txt", "written after the backup\n")
        || !write_file("/backup/user-files/later.raw", "written after the backup\n"))
        return QStringLiteral("cannot write the user's later files");
    const QMap<QString, QByteArray> kept = user_files();

    QString output;
    if (console) {
        const zesandbox::Run rollback = zesandbox::run_console({"--restore", zemo::uuid_text(patch->uuid())}, {}, 1800000);
        output = "\n--- console ---\n" + rollback.describe();
        if (rollback.status != 0 || !rollback.out.endsWith("Successful, System will reboot in 5 seconds.\n"))
            return QStringLiteral("the console's rollback failed") + output + log;
        // The backup holds dpkg's database: the packages come back, and no line says otherwise.
        if (rollback.out.contains("stay as they are"))
            return QStringLiteral("the console says the packages stay") + output;
    } else if (!log.contains(ZeRollbackFixture::closing_line(ZeMetaType::BS_Full))) {
        return QStringLiteral("the installation does not close with the full rollback's line") + log;
    }
    qInfo("installation %lld ms, rollback %lld ms", installed, clock.elapsed());

    // The extra directory lies in /etc, which a full backup holds whole.
    const QString trouble = m_fixture->check_rolled_back(before, ZeRollbackFixture::capture(), ZeMetaType::BS_Full, true, false);
    if (!trouble.isEmpty())
        return trouble + output + log;
    if (user_files() != kept)
        return QStringLiteral("the user's files changed") + output;
    return m_fixture->check_later_upgrade();
}
