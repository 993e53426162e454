#include "support/zefaketool.h"
#include "model/zepatch.h"
#include "support/zelegacypatchtree.h"
#include "support/zepatchbuilder.h"
#include "support/zesmalltemporarydirectory.h"
#include "task/load/zetask_loadpatch.h"
#include "zeruntime.h"
#include "zeutility.h"

#include <QScopeGuard>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

using zemo::ZeMetaType;
using zemo::ZePatch;
using zemo::ZeTask_LoadPatch;

namespace {

struct LoadResult
{
    int code = 0;
    QString message;
    QSharedPointer<ZePatch> patch;
};

LoadResult load(const QString &path)
{
    ZeTask_LoadPatch task(path, QString());
    task.start();
    task.wait();
    return { task.code(), task.message(), task.patch() };
}

// The file a loop device (as "/dev/loop3") reads, empty when it reads none.
QString loop_backing_file(const QString &device)
{
    QFile backing(QStringLiteral("/sys/block/%1/loop/backing_file").arg(QFileInfo(device).fileName()));
    return backing.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(backing.readAll()).trimmed() : QString();
}

// The loop devices that read the file.
QStringList loops_reading(const QString &file)
{
    QStringList devices;
    for (const QString &device : QDir(QStringLiteral("/sys/block")).entryList({ QStringLiteral("loop*") }, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (loop_backing_file(device) == file)
            devices << device;
    }
    return devices;
}

// The options of the mount at the directory, or empty when nothing is mounted there.
QStringList mount_options(const QString &directory)
{
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = mounts.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 5 && QFile::decodeName(fields.at(4)) == directory)
            return QString::fromLatin1(fields.at(5)).split(QLatin1Char(','));
    }
    return {};
}

// The private directories in the temporary directory that a load may have left: named after
// this process, so that a later start would remove them had it been killed.
QStringList scratch_directories()
{
    QStringList found;
    for (const QString &name : zemo::temp_dir().entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (zemo::private_temp_owner(name) == QCoreApplication::applicationPid())
            found << name;
    }
    return found;
}

// The device mounted at the directory, empty when nothing is.
QString mount_source(const QString &directory)
{
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const int separator = fields.indexOf("-");
        if (fields.size() > 4 && QFile::decodeName(fields.at(4)) == directory && separator > 0 && separator + 2 < fields.size())
            return QFile::decodeName(fields.at(separator + 2));
    }
    return {};
}

// The mount point of a load's image that is now mounted, among the directories not in before.
QString mounted_below(const QString &temp, const QStringList &before)
{
    for (const QString &name : scratch_directories()) {
        const QString directory = QFileInfo(temp).absoluteFilePath() + QLatin1Char('/') + name;
        for (const QString &entry : QDir(directory).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (!before.contains(name) && !mount_options(directory + QLatin1Char('/') + entry).isEmpty())
                return directory + QLatin1Char('/') + entry;
        }
    }
    return QString();
}

}

Q_DECLARE_METATYPE(ZeLegacyPatchTree::Packing)
Q_DECLARE_METATYPE(ZeLegacyPatchTree::Form)

// A ".pp" file is mounted read-only or, when it is no image, unpacked; the runtime takes either
// down at exit.
class TestZeLegacyPatchLoaderSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void opensImagesAndArchives_data();
    void opensImagesAndArchives();
    void fileThatIsNeitherImageNorArchiveFailsClearly_data();
    void fileThatIsNeitherImageNorArchiveFailsClearly();
    void stopRightAfterTheMountStillUnmountsAtExit();
    void treeWithoutDeclarationIsRefused();
    void archiveBombFillsNothing();
    void fullTemporaryDirectoryIsNamed_data();
    void fullTemporaryDirectoryIsNamed();
    void archiveOfAnotherUserIsReadOnce();
    void declarationCopiesThePatchAndNothingElse();
    void textsOfGigabytesAreNotRead();

private:
    QTemporaryDir m_dir;
    QString m_tree;
    QString m_hello;
};

void TestZeLegacyPatchLoaderSandbox::initTestCase()
{
    QVERIFY(qEnvironmentVariableIsSet("ZE_IN_SANDBOX"));
    QVERIFY(m_dir.isValid());
    ZeLegacyPatchTree tree(m_dir.filePath("tree"));
    m_tree = tree.root();
    QVERIFY(tree.write("info", "Image Fix\n3.0\nFrom an image."));
    m_hello = tree.add_package("core", "hello", "1.0");
    QVERIFY(!m_hello.isEmpty());
    QVERIFY(tree.write("core/shell", "echo pre\n", 0755));
    QVERIFY(tree.write("automatch", "exit 0\n", 0755));
}

// A file of root's that only root may write is read in place; the loop device of a file that
// another user may write to reads root's copy of it, which no user can change while it is
// mounted.
void TestZeLegacyPatchLoaderSandbox::opensImagesAndArchives_data()
{
    QTest::addColumn<ZeLegacyPatchTree::Packing>("packing");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("mounted");
    QTest::addColumn<bool>("read_in_place");
    QTest::newRow("squashfs image") << ZeLegacyPatchTree::Squashfs << "root" << 0644 << true << true;
    QTest::newRow("squashfs image of another user") << ZeLegacyPatchTree::Squashfs << "nobody" << 0644 << true << false;
    QTest::newRow("squashfs image of root's that everybody may write") << ZeLegacyPatchTree::Squashfs << "root" << 0666 << true << false;
    QTest::newRow("gzip tar archive") << ZeLegacyPatchTree::TarGz << "root" << 0644 << false << true;
    QTest::newRow("gzip tar archive of another user") << ZeLegacyPatchTree::TarGz << "nobody" << 0644 << false << false;
}

void TestZeLegacyPatchLoaderSandbox::opensImagesAndArchives()
{
    QFETCH(ZeLegacyPatchTree::Packing, packing);
    QFETCH(QString, owner);
    QFETCH(int, mode);
    QFETCH(bool, mounted);
    QFETCH(bool, read_in_place);
    const QString file = m_dir.filePath(QStringLiteral("update-%1.pp").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    QString error;
    QVERIFY2(ZeLegacyPatchTree::pack(packing, m_tree, file, &error), qPrintable(error));
    QVERIFY(QProcess::execute("chown", { owner, "--", file }) == 0 && ::chmod(QFile::encodeName(file).constData(), mode_t(mode)) == 0);
    const QString digest_before = ZePatchBuilder::file_md5(file);

    const LoadResult result = load(file);
    QCOMPARE(result.code, 0);
    QVERIFY(result.patch);
    const ZePatch &patch = *result.patch;
    QCOMPARE(patch.name(), QStringLiteral("Image Fix"));
    QCOMPARE(patch.build_as(), ZeMetaType::BAT_SecurityFixPatch);
    QCOMPARE(patch.file_path(), file);
    QCOMPARE(patch.group("core").sources, QSet<QString>({ ZePatchBuilder::file_md5(m_hello).toUpper() }));

    const QString root = patch.root_directory();
    // The image is mounted on a directory inside the private one.
    const QString scratch = mounted ? QFileInfo(root).absolutePath() : root;
    QCOMPARE(QFileInfo(scratch).absolutePath(), QFileInfo(zemo::temp_dir().path()).absoluteFilePath());
    QCOMPARE(zemo::private_temp_owner(QFileInfo(scratch).fileName()), QCoreApplication::applicationPid());
    QVERIFY(QFileInfo::exists(root + "/core/shell"));
    QStringList options = mount_options(root);
    QCOMPARE(!options.isEmpty(), mounted);
    QString device;
    if (mounted) {
        for (const char *option : { "ro", "nosuid", "nodev" })
            QVERIFY2(options.contains(QLatin1String(option)), qPrintable(options.join(',')));
        device = mount_source(root);
        const QString backing = loop_backing_file(device);
        QVERIFY2(read_in_place ? backing == file : !backing.isEmpty() && !backing.startsWith(file), qPrintable(device + " reads " + backing));
    }
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(scratch).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0700));
    QCOMPARE(info.st_uid, uid_t(0));

    // Unmounted, its loop device let go, and removed at exit: nothing of the load is left.
    zemo::ZeRuntime::instance()->clean_temporary_resources();
    QVERIFY(mount_options(root).isEmpty());
    if (mounted)
        QTRY_VERIFY2_WITH_TIMEOUT(loop_backing_file(device).isEmpty(), qPrintable(device + " still reads " + loop_backing_file(device)), 120000);
    QVERIFY(!QFileInfo::exists(scratch));
    QCOMPARE(ZePatchBuilder::file_md5(file), digest_before);
}

void TestZeLegacyPatchLoaderSandbox::fileThatIsNeitherImageNorArchiveFailsClearly_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("text") << QByteArray("Name\n1.0\n") << "Target file cannot be unpacked: ";
    QTest::newRow("random bytes") << QByteArray(4096, 'x') << "Target file cannot be unpacked: ";
    // Only the legacy image format is handed to a file-system driver: another file system's
    // image goes to the archive reader, which finds no patch in it.
    QTest::newRow("ext4 image") << QByteArray() << "Patch declaration component not found.";
}

void TestZeLegacyPatchLoaderSandbox::fileThatIsNeitherImageNorArchiveFailsClearly()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QStringList before = scratch_directories();
    const QString file = m_dir.filePath("garbage.pp");
    if (content.isEmpty()) {
        QString error;
        QVERIFY2(ZeLegacyPatchTree::pack(ZeLegacyPatchTree::Ext4, m_tree, file, &error), qPrintable(error));
    } else {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
        out.close();
    }
    const LoadResult result = load(file);
    QCOMPARE(result.code, 1);
    QVERIFY2(result.message.startsWith(message), qPrintable(result.message));
    QVERIFY(!result.patch);
    QVERIFY(mounted_below(zemo::temp_dir().path(), before).isEmpty());
    QTRY_VERIFY2_WITH_TIMEOUT(loops_reading(file).isEmpty(), qPrintable(loops_reading(file).join(' ')), 120000);
    zemo::ZeRuntime::instance()->clean_temporary_resources();
    QCOMPARE(scratch_directories(), before);
}

// mount that mounts and is then killed by the stop: the mount exists although mount never
// said so, and the runtime must still take it down at exit.
void TestZeLegacyPatchLoaderSandbox::stopRightAfterTheMountStillUnmountsAtExit()
{
    const QString file = m_dir.filePath("stopped.pp");
    QVERIFY(ZeLegacyPatchTree::pack(ZeLegacyPatchTree::Squashfs, m_tree, file));
    QTemporaryDir tools;
    QVERIFY(tools.isValid());
    QVERIFY(!write_fake_tool(tools.path(), "mount", "/usr/bin/mount \"$@\" || exit $?\nexec sleep 60").isEmpty());
    const QByteArray saved_path = qgetenv("PATH");
    prepend_to_path(tools.path());
    const auto restore_path = qScopeGuard([&saved_path] { qputenv("PATH", saved_path); });

    const QStringList before = scratch_directories();
    ZeTask_LoadPatch task(file, QString());
    task.start();
    QString root;
    QTRY_VERIFY_WITH_TIMEOUT(!(root = mounted_below(zemo::temp_dir().path(), before)).isEmpty(), 30000);
    task.quit();
    QVERIFY(task.wait(30000));
    QCOMPARE(task.code(), zemo::ZeTask::terminated_code);
    QVERIFY(!task.patch());

    zemo::ZeRuntime::instance()->clean_temporary_resources();
    QVERIFY2(mount_options(root).isEmpty(), qPrintable(root));
    QVERIFY(!QFileInfo::exists(QFileInfo(root).absolutePath()));
}

void TestZeLegacyPatchLoaderSandbox::treeWithoutDeclarationIsRefused()
{
    ZeLegacyPatchTree tree(m_dir.filePath("bare"));
    QVERIFY(!tree.add_package("core", "hello", "1.0").isEmpty());
    const QString file = m_dir.filePath("bare.pp");
    QVERIFY(ZeLegacyPatchTree::pack(ZeLegacyPatchTree::Squashfs, tree.root(), file));
    const LoadResult result = load(file);
    QCOMPARE(result.code, 1);
    QCOMPARE(result.message, QStringLiteral("Patch declaration component not found."));
    QVERIFY(!result.patch);
    zemo::ZeRuntime::instance()->clean_temporary_resources();
}

// Reading a legacy patch's information unpacks it: an archive that expands without bound is
// refused before it fills the temporary directory.
void TestZeLegacyPatchLoaderSandbox::archiveBombFillsNothing()
{
    const QString content = m_dir.filePath("bomb-content");
    QVERIFY(QDir().mkpath(content));
    QFile zeros(content + "/zeros");
    QVERIFY(zeros.open(QIODevice::WriteOnly) && zeros.resize(qint64(64) << 20));
    zeros.close();
    const QString file = m_dir.filePath("bomb.pp");
    QProcess tar;
    tar.start("tar", { "-czf", file, "-C", content, "zeros" });
    QVERIFY(tar.waitForFinished(120000) && tar.exitCode() == 0);
    QVERIFY(QFileInfo(file).size() < (1 << 20));

    const QStringList before = scratch_directories();
    struct statvfs status;
    QCOMPARE(statvfs(QFile::encodeName(zemo::temp_dir().path()).constData(), &status), 0);
    const fsblkcnt_t free_before = status.f_bfree;
    const LoadResult result = load(file);
    QCOMPARE(result.code, 1);
    QVERIFY2(result.message.startsWith("Target file cannot be unpacked: The archive " + file + " expands to more than"),
             qPrintable(result.message));
    QCOMPARE(scratch_directories(), before);
    QCOMPARE(statvfs(QFile::encodeName(zemo::temp_dir().path()).constData(), &status), 0);
    QCOMPARE(status.f_bfree, free_before);
}

// A patch that does not fit into the temporary directory is refused for that, naming the
// directory, rather than as a file that cannot be unpacked or copied.
void TestZeLegacyPatchLoaderSandbox::fullTemporaryDirectoryIsNamed_data()
{
    QTest::addColumn<ZeLegacyPatchTree::Form>("form");
    QTest::addColumn<QString>("owner");
    QTest::newRow("archive") << ZeLegacyPatchTree::Archive << "root";
    QTest::newRow("declaration beside its tree") << ZeLegacyPatchTree::Declaration << "root";
    // Copied first: the loop device then reads root's copy, which its owner cannot change.
    QTest::newRow("image of another user") << ZeLegacyPatchTree::Image << "nobody";
}

void TestZeLegacyPatchLoaderSandbox::fullTemporaryDirectoryIsNamed()
{
    QFETCH(ZeLegacyPatchTree::Form, form);
    QFETCH(QString, owner);
    const QString file = ZeLegacyPatchTree::make_bulky(m_dir.filePath(QTest::currentDataTag()), form, 4);
    QVERIFY(!file.isEmpty());
    QCOMPARE(QProcess::execute("chown", { owner, "--", file }), 0);
    const ZeSmallTemporaryDirectory small(m_dir.filePath("small-tmp"), "2m");
    QVERIFY(small.is_mounted());

    const LoadResult result = load(file);
    QCOMPARE(result.code, 1);
    QVERIFY2(result.message.contains("the free space of " + small.path()), qPrintable(result.message));
    QVERIFY(!result.patch);
}

// Only an image is read again while it is mounted: an archive of another user's is unpacked
// from the file as it is, once, into the private directory, with no copy of it first that would
// take as much room again.
void TestZeLegacyPatchLoaderSandbox::archiveOfAnotherUserIsReadOnce()
{
    const QString file = ZeLegacyPatchTree::make_bulky(m_dir.filePath("read-once"), ZeLegacyPatchTree::Archive, 4);
    QVERIFY(!file.isEmpty());
    QCOMPARE(QProcess::execute("chown", { "nobody", "--", file }), 0);
    // Room for the unpacked tree beside the margin kept free, not for a copy of the archive too.
    const ZeSmallTemporaryDirectory temp(m_dir.filePath("read-once-tmp"), "70m");
    QVERIFY(temp.is_mounted());
    QVERIFY(temp.free_bytes() < (qint64(72) << 20));

    const LoadResult result = load(file);
    QVERIFY2(result.code == 0 && result.patch, qPrintable(result.message));
    QCOMPARE(result.patch->name(), QStringLiteral("Bulky"));
    zemo::ZeRuntime::instance()->clean_temporary_resources();
}

// A ".pprom" may lie in a folder of its owner's that holds anything else besides: the load
// copies what the patch is (its declaration and texts, its module folders with all they hold
// at any depth) and nothing else. Unrelated files of a gigabyte (sparse, as a disk image
// often is) would otherwise be written out in full into the temporary directory.
void TestZeLegacyPatchLoaderSandbox::declarationCopiesThePatchAndNothingElse()
{
    ZeLegacyPatchTree tree(m_dir.filePath("crowded"));
    QVERIFY(tree.write("demo.pprom", "Crowded\n1.0\n"));
    QVERIFY(tree.write("whatsnew", "Notes."));
    QVERIFY(!tree.add_package("core", "hello", "1.0").isEmpty());
    QVERIFY(tree.write("core/lib/deeper/helper.sh", "echo helped\n", 0755));
    QVERIFY(tree.write("core/.hidden/settings", "kept"));
    for (const QString &unrelated : QStringList{ "disk.img", ".cache/disk.img" }) {
        QVERIFY(tree.write(unrelated, QByteArray()));
        QVERIFY(QFile::resize(tree.path(unrelated), qint64(1) << 30));
    }
    const ZeSmallTemporaryDirectory temp(m_dir.filePath("measured-tmp"), "256m");
    QVERIFY(temp.is_mounted());
    const qint64 free_before = temp.free_bytes();

    const LoadResult result = load(tree.path("demo.pprom"));
    QVERIFY2(result.code == 0 && result.patch, qPrintable(result.message));
    const qint64 used = free_before - temp.free_bytes();
    QVERIFY2(used < (qint64(1) << 20), qPrintable(QString::number(used)));
    const QString root = result.patch->root_directory();
    QCOMPARE(QFileInfo(root).path(), temp.path());
    QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             QStringList({ "core", "info", "whatsnew" }));
    QCOMPARE(QFile(root + "/core/lib/deeper/helper.sh").size(), qint64(12));
    QVERIFY(QFileInfo(root + "/core/lib/deeper/helper.sh").isExecutable());
    QVERIFY(QFileInfo::exists(root + "/core/.hidden/settings"));
    QCOMPARE(result.patch->whatsnew(), QStringLiteral("Notes."));
    QVERIFY(result.patch->has_group("core"));
    zemo::ZeRuntime::instance()->clean_temporary_resources();
}

// A text of a legacy tree (here a sparse file, as an image of a few kilobytes can hold one) is
// not read into memory when it is larger than any real patch's.
void TestZeLegacyPatchLoaderSandbox::textsOfGigabytesAreNotRead()
{
    ZeLegacyPatchTree tree(m_dir.filePath("huge-texts"));
    QVERIFY(tree.write("demo.pprom", "Huge Texts\n1.0\n"));
    QVERIFY(tree.write("whatsnew", QByteArray()));
    QVERIFY(QFile::resize(tree.path("whatsnew"), qint64(1) << 30));
    rusage usage {};
    QCOMPARE(getrusage(RUSAGE_SELF, &usage), 0);
    const long peak_before = usage.ru_maxrss;

    const LoadResult result = load(tree.path("demo.pprom"));
    QCOMPARE(result.code, 0);
    QVERIFY(result.patch);
    QCOMPARE(result.patch->name(), QStringLiteral("Huge Texts"));
    QCOMPARE(getrusage(RUSAGE_SELF, &usage), 0);
    // In kilobytes: far below the gigabyte of the text.
    QVERIFY2(usage.ru_maxrss - peak_before < 256 * 1024, qPrintable(QString::number(usage.ru_maxrss - peak_before)));
}

QTEST_GUILESS_MAIN(TestZeLegacyPatchLoaderSandbox)
#include "tst_zelegacypatchloader_sandbox.moc"
