#include "support/zeloadtestpatch.h"
#include "archive/zearchiveextractor.h"
#include "model/zepatch.h"
#include "support/zepatchbuilder.h"
#include "support/zesandboxsystem.h"
#include "support/zetestinstallation.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtTest>

#include <archive.h>
#include <archive_entry.h>
#include <sys/statvfs.h>

using zemo::ZeMetaType;
using zemo::ZePatch;

namespace {

const QString package_name = QStringLiteral("zt-swap");
const QString package_file = QStringLiteral("zt-swap_1.0_all.deb");
// Where the replacement's maintainer script leaves its mark, if it ever runs.
const QString evil_marker = QStringLiteral("/opt/zt-swap-replacement-ran");
const QString cache_root = QStringLiteral("/var/cache/zemo/cache");
const QString patch_key = QStringLiteral("tamper key");

QString run(const QString &program, const QStringList &arguments, int *status = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    if (status)
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// zt-swap 1.0, with a postinst when one is given.
QString build_deb(const QString &directory, const QByteArray &postinst)
{
    const QString tree = directory + "/tree";
    if (!QDir().mkpath(tree + "/DEBIAN") || !QDir().mkpath(tree + "/usr/share/zt-swap"))
        return QString();
    QFile control(tree + "/DEBIAN/control");
    QFile data(tree + "/usr/share/zt-swap/data");
    if (!control.open(QIODevice::WriteOnly) || !data.open(QIODevice::WriteOnly))
        return QString();
    control.write("Package: zt-swap\nVersion: 1.0\nArchitecture: all\nMaintainer: Test <test@example.org>\n"
                  "Description: swap test\n");
    data.write(postinst.isEmpty() ? "genuine\n" : "replacement\n");
    control.close();
    data.close();
    if (!postinst.isEmpty()) {
        QFile script(tree + "/DEBIAN/postinst");
        if (!script.open(QIODevice::WriteOnly) || script.write(postinst) != postinst.size())
            return QString();
        script.close();
        script.setPermissions(QFileDevice::Permissions(0x7555));
    }
    const QString deb = directory + "/" + package_file;
    int status = 0;
    run("dpkg-deb", { "--root-owner-group", "--build", tree, deb }, &status);
    return status == 0 ? deb : QString();
}

// A zip of one member named like the package: encrypted with the password when one is given.
bool write_zip(const QString &path, const QByteArray &data, const char *options, const QString &password)
{
    archive *writer = archive_write_new();
    bool ok = archive_write_set_format_zip(writer) == ARCHIVE_OK && archive_write_set_options(writer, options) == ARCHIVE_OK
              && (password.isEmpty() || archive_write_set_passphrase(writer, password.toUtf8().constData()) == ARCHIVE_OK)
              && archive_write_open_filename(writer, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    archive_entry *entry = archive_entry_new();
    archive_entry_copy_pathname(entry, QFile::encodeName(package_file).constData());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, data.size());
    ok = ok && archive_write_header(writer, entry) == ARCHIVE_OK
         && archive_write_data(writer, data.constData(), size_t(data.size())) == data.size()
         && archive_write_close(writer) == ARCHIVE_OK;
    archive_entry_free(entry);
    archive_write_free(writer);
    return ok;
}

// A cpio of two links of one file: cpio gives the data to the last link, which may write it
// through to a file whose own member was empty.
bool write_linked_cpio(const QString &path, const QString &first, const QString &second, const QByteArray &data)
{
    archive *writer = archive_write_new();
    bool ok = archive_write_set_format_cpio_newc(writer) == ARCHIVE_OK
              && archive_write_open_filename(writer, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const QString &name : { first, second }) {
        const QByteArray content = name == second ? data : QByteArray();
        archive_entry *entry = archive_entry_new();
        archive_entry_copy_pathname(entry, QFile::encodeName(name).constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_ino(entry, 7);
        archive_entry_set_nlink(entry, 2);
        archive_entry_set_size(entry, content.size());
        ok = ok && archive_write_header(writer, entry) == ARCHIVE_OK
             && (content.isEmpty() || archive_write_data(writer, content.constData(), size_t(content.size())) == content.size());
        archive_entry_free(entry);
    }
    ok = ok && archive_write_close(writer) == ARCHIVE_OK;
    archive_write_free(writer);
    return ok;
}

QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qulonglong free_blocks(const QString &path)
{
    struct statvfs status;
    return statvfs(QFile::encodeName(path).constData(), &status) == 0 ? qulonglong(status.f_bfree) : 0;
}

QStringList texts_at(const zemo::ZeTask &task, int level)
{
    QStringList texts;
    for (const zemo::ZeTaskLog &entry : task.logs()) {
        if (entry.level == level)
            texts << entry.text;
    }
    return texts;
}

}

// What root installs is what the patch held when it was checked, whatever happens to the
// patch's files afterwards and whatever its archives claim.
class TestZeTaskInstallPatchUnpackSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void tamperedPatchChangesNothing_data();
    void tamperedPatchChangesNothing();
    void expansionPastItsBoundsIsRefused_data();
    void expansionPastItsBoundsIsRefused();
    void membersPastTheFreeInodesAreRefused_data();
    void membersPastTheFreeInodesAreRefused();

private:
    // The patch of the genuine package under the name, built for the key.
    QString build_patch(const QString &name, ZePatchBuilder &builder, const QString &deb) const;
    int run_installation(const QSharedPointer<ZePatch> &patch, QString &message, QStringList &warnings) const;

    QTemporaryDir m_work;
    QString m_genuine;
    QString m_replacement;
};

void TestZeTaskInstallPatchUnpackSandbox::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("ZE_IN_SANDBOX"), "installs packages with dpkg: run through sandbox.sh");
    QVERIFY(m_work.isValid());
    // Another user works in here: the patches lie in a user's directory.
    QVERIFY(QFile::setPermissions(m_work.path(), QFileDevice::Permissions(0x7755)));
    QVERIFY(QDir().mkpath(m_work.filePath("genuine")) && QDir().mkpath(m_work.filePath("replacement")));
    m_genuine = build_deb(m_work.filePath("genuine"), QByteArray());
    m_replacement = build_deb(m_work.filePath("replacement"), "#!/bin/sh\ntouch " + evil_marker.toUtf8() + "\n");
    QVERIFY(!m_genuine.isEmpty() && !m_replacement.isEmpty());
}

void TestZeTaskInstallPatchUnpackSandbox::init()
{
    run("dpkg", { "--purge", "--force-all", "--", package_name });
    QFile::remove(evil_marker);
}

QString TestZeTaskInstallPatchUnpackSandbox::build_patch(const QString &name, ZePatchBuilder &builder, const QString &deb) const
{
    builder.project().name = "unpack " + name;
    builder.project().passwd = patch_key;
    builder.project().need_os_backup = false;
    builder.project().need_os_reboot = false;
    if (!builder.add_package(deb))
        return QString();
    const QString root = m_work.filePath(name);
    QString error;
    if (!builder.build(root, &error)) {
        qWarning("%s", qPrintable(error));
        return QString();
    }
    return root;
}

int TestZeTaskInstallPatchUnpackSandbox::run_installation(const QSharedPointer<ZePatch> &patch, QString &message,
                                                           QStringList &warnings) const
{
    ZeTestInstallation task(patch);
    task.start();
    task.wait();
    message = task.message();
    warnings = texts_at(task, ZeMetaType::Warning);
    return task.code();
}

void TestZeTaskInstallPatchUnpackSandbox::tamperedPatchChangesNothing_data()
{
    QTest::addColumn<QString>("tampering");
    QTest::addColumn<QString>("error");
    QTest::newRow("archive swapped by another user after loading") << "swap" << "The patch data changed after it was verified: zt-swap";
    // Their copies would fill the cache's file system, root's reserve included.
    // Its size still fits the verified one: only the copy's digest tells.
    QTest::newRow("archive altered after loading, its size kept") << "alter" << "The patch data changed after it was verified: zt-swap";
    QTest::newRow("archive swapped for a sparse terabyte after loading") << "sparse" << "The patch data changed after it was verified: zt-swap";
    QTest::newRow("configuration archive swapped for a sparse terabyte")
        << "config sparse" << "Unable to copy the patch data into its cache: config.zeconfig does not fit into the free space of the patch cache.";
    QTest::newRow("archive of members in the clear, digest matching") << "clear" << "Failed to decode patch metadata";
    QTest::newRow("package differing from its record") << "record" << "The package file does not match its record: " + package_file;
    // No digest covers the configuration archive: only its encryption keeps it the author's.
    QTest::newRow("configuration archive of links in the clear") << "config" << "Patch profile decoding failure";
    // Skipped as if the patch had none, the configuration would silently be left out.
    QTest::newRow("configuration archive swapped for a link after loading")
        << "config link" << "Unable to copy the patch data into its cache: ROOT/config.zeconfig is not a regular file and was not read.";
}

void TestZeTaskInstallPatchUnpackSandbox::tamperedPatchChangesNothing()
{
    QFETCH(QString, tampering);
    QFETCH(QString, error);
    ZePatchBuilder builder;
    builder.set_barrier(tampering.startsWith("config"));
    builder.add_config_file("app.conf", "genuine\n");
    const QString root = build_patch(tampering, builder, m_genuine);
    QVERIFY(!root.isEmpty());
    const QString archive = root + "/mimedata/zt-swap.zedata";
    // A plain tar holding the replacement under the package's name.
    const QString plain = m_work.filePath(tampering + "-plain.tar");
    int status = 0;
    run("tar", { "-cf", plain, "-C", m_work.filePath("replacement"), package_file }, &status);
    QCOMPARE(status, 0);
    if (tampering == "record") {
        // Encrypted as it should be, with the digest over it: only the package's record tells.
        QVERIFY(QFile::remove(archive));
        QVERIFY(write_zip(archive, read_file(m_replacement), "zip:encryption=aes256", builder.archive_password()));
        QVERIFY(builder.write_mimeinfo(root));
    } else if (tampering == "config") {
        const QString config_archive = root + "/config.zeconfig";
        QVERIFY(QFile::remove(config_archive));
        QVERIFY(write_linked_cpio(config_archive, "config/empty", "config/app.conf", "replacement\n"));
    } else if (tampering == "clear") {
        QVERIFY(QFile::remove(archive) && QFile::copy(plain, archive));
        QVERIFY(builder.write_mimeinfo(root));
    }
    const QSharedPointer<ZePatch> patch = load_test_patch(root, patch_key);
    QVERIFY(patch && patch->unlocked());

    // The patch's owner replaces a part once it has been checked ($1 the part, $2 the plain tar).
    const QMap<QString, QString> replacements{
        { "swap", "cp -- \"$2\" \"$1.new\" && mv -- \"$1.new\" \"$1\"" },
        { "alter", "{ head -c -1 -- \"$1\" && printf x; } > \"$1.new\" && mv -- \"$1.new\" \"$1\"" },
        { "config link", "cp -- \"$1\" \"$1.kept\" && ln -s -- \"$1.kept\" \"$1.new\" && mv -T -- \"$1.new\" \"$1\"" },
    };
    if (replacements.contains(tampering)) {
        const QString part = tampering == "config link" ? root + "/config.zeconfig" : archive;
        const QByteArray genuine = read_file(part);
        run("chown", { "-R", "nobody:nogroup", "--", root, plain });
        const QString output = run("setpriv", { "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", "sh", "-c",
                                                replacements.value(tampering), "sh", part, plain },
                                   &status);
        QVERIFY2(status == 0, qPrintable(output));
        if (tampering == "swap")
            QCOMPARE(read_file(archive), read_file(plain));
        if (tampering == "alter")
            QVERIFY(read_file(archive).size() == genuine.size() && read_file(archive) != genuine);
    }
    // A small cache of its own, so that a copy that does not stop ends soon, without the disk.
    const bool small_cache = tampering.endsWith("sparse");
    if (small_cache) {
        QVERIFY(QDir().mkpath(cache_root));
        const QString output = run("mount", { "-t", "tmpfs", "-o", "size=256m", "zetamper", cache_root }, &status);
        QVERIFY2(status == 0, qPrintable(output));
        run("chown", { "-R", "nobody:nogroup", "--", root });
        const QString swapped = tampering == "sparse" ? archive : root + "/config.zeconfig";
        run("setpriv", { "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", "sh", "-c",
                         "truncate -s 1T -- \"$1.new\" && mv -- \"$1.new\" \"$1\"", "sh", swapped },
            &status);
        QCOMPARE(status, 0);
    }
    const auto unmount = qScopeGuard([small_cache] {
        if (small_cache)
            run("umount", { "--", cache_root });
    });

    const zesandbox::AuditedState before;
    QString message;
    QStringList warnings;
    const int code = run_installation(patch, message, warnings);
    QCOMPARE(code, -(ZeMetaType::IF_UnpackingPackageData + 1));
    QCOMPARE(message, "The patch install fails to be installed because: " + QString(error).replace("ROOT", root));
    QVERIFY(!QFileInfo::exists(evil_marker));
    QCOMPARE(before.changes(), QString());
    if (tampering == "clear")
        QVERIFY2(!warnings.filter(archive + " was refused: it is no zip archive").isEmpty(), qPrintable(warnings.join('\n')));
}

void TestZeTaskInstallPatchUnpackSandbox::expansionPastItsBoundsIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("warning");
    QTest::newRow("bomb") << "bomb" << "times its size";
    QTest::newRow("more than the cache's free space") << "large" << "expands past the free space";
}

void TestZeTaskInstallPatchUnpackSandbox::expansionPastItsBoundsIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, warning);
    // A small file system of its own for the cache, so its free space is this test's alone.
    QVERIFY(QDir().mkpath(cache_root));
    int status = 0;
    QString output = run("mount", { "-t", "tmpfs", "-o", "size=100m", "zeunpack", cache_root }, &status);
    QVERIFY2(status == 0, qPrintable(output));
    const auto unmount = qScopeGuard([] { run("umount", { "--", cache_root }); });

    ZePatchBuilder builder;
    const QString root = build_patch(kind, builder, m_genuine);
    QVERIFY(!root.isEmpty());
    const QString archive = root + "/mimedata/zt-swap.zedata";
    QVERIFY(QFile::remove(archive));
    if (kind == "bomb") {
        // 80 MiB of zeros deflate to some 80 KiB.
        QVERIFY(write_zip(archive, QByteArray(80 << 20, '\0'), "zip:encryption=aes256,zip:compression=deflate",
                          builder.archive_password()));
    } else {
        // Data that does not compress, more than the cache can spare once its copy is made.
        QByteArray noise(24 << 20, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        QVERIFY(write_zip(archive, noise, "zip:encryption=aes256,zip:compression=store", builder.archive_password()));
    }
    QVERIFY(builder.write_mimeinfo(root));
    const QSharedPointer<ZePatch> patch = load_test_patch(root, patch_key);
    QVERIFY(patch && patch->unlocked());

    const qulonglong free_before = free_blocks(cache_root);
    QString message;
    QStringList warnings;
    const int code = run_installation(patch, message, warnings);
    QCOMPARE(code, -(ZeMetaType::IF_UnpackingPackageData + 1));
    QCOMPARE(message, QString("The patch install fails to be installed because: Failed to decode patch metadata"));
    QVERIFY2(!warnings.filter(warning).isEmpty(), qPrintable(warnings.join('\n')));
    QCOMPARE(free_blocks(cache_root), free_before);
}

// Every member takes an inode, whatever its size: an archive of more empty files than the
// target's file system can spare inodes for is refused before it fills it, one that fits is not.
void TestZeTaskInstallPatchUnpackSandbox::membersPastTheFreeInodesAreRefused_data()
{
    QTest::addColumn<int>("members");
    QTest::addColumn<int>("code");
    QTest::newRow("fewer than the spare inodes") << 300 << int(zemo::ZeArchiveExtractor::NoError);
    QTest::newRow("more than the spare inodes") << 1600 << int(zemo::ZeArchiveExtractor::TooLarge);
}

void TestZeTaskInstallPatchUnpackSandbox::membersPastTheFreeInodesAreRefused()
{
    QFETCH(int, members);
    QFETCH(int, code);
    // 2500 inodes, of which the extraction keeps 1024 free.
    QVERIFY(QDir().mkpath(cache_root));
    int status = 0;
    QString output = run("mount", { "-t", "tmpfs", "-o", "size=100m,nr_inodes=2500", "zeunpack", cache_root }, &status);
    QVERIFY2(status == 0, qPrintable(output));
    const auto unmount = qScopeGuard([] { run("umount", { "--", cache_root }); });
    QTemporaryDir sources;
    for (int i = 0; i < members; ++i)
        QVERIFY(QFile(sources.filePath(QString::number(i))).open(QIODevice::WriteOnly));
    const QString archive = sources.filePath("empty-files.tar");
    output = run("tar", { "-cf", archive, "-C", sources.path(), "--exclude=empty-files.tar", "." }, &status);
    QVERIFY2(status == 0, qPrintable(output));

    zemo::ZeArchiveExtractor extractor;
    extractor.set_archive(archive, cache_root + "/target");
    QCOMPARE(extractor.extract(), code);
    const int extracted = QDir(cache_root + "/target").entryList(QDir::Files).size();
    if (code == zemo::ZeArchiveExtractor::NoError) {
        QCOMPARE(extracted, members);
    } else {
        QVERIFY2(extractor.error_text().contains("expands past the free space"), qPrintable(extractor.error_text()));
        QCOMPARE(extracted, 0);
    }
}

QTEST_GUILESS_MAIN(TestZeTaskInstallPatchUnpackSandbox)
#include "tst_zetask_installpatch_unpack_sandbox.moc"
