#include "support/zeloadtestpatch.h"
#include "model/zepatch.h"
#include "support/zepatchbuilder.h"
#include "task/load/zetask_extractinternaldata.h"
#include "zedefine.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using zemo::ZeDefine;
using zemo::ZeMetaType;
using zemo::ZePatch;
using zemo::ZeTask_ExtractInternalData;

namespace {

const QString patch_key = QStringLiteral("s3cret:key");

// A file system that refuses renameat2's flags, as FUSE (ntfs-3g) and NFS do: below the path
// `under`, a rename with flags fails with `error`; the first plain rename onto `failing_target`
// fails as a full disk would. Everything else is the kernel's.
struct RenameRefusal
{
    QByteArray under;
    int error = 0;
    QByteArray failing_target;
};
RenameRefusal refusal;

// The path the name reaches from the directory, as the kernel names that directory now.
QByteArray full_path(int directory, const char *name)
{
    if (name[0] == '/' || directory == AT_FDCWD)
        return QByteArray(name);
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(directory);
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t size = ::readlink(link.constData(), target.data(), size_t(target.size()));
    return size > 0 ? target.left(int(size)) + '/' + name : QByteArray(name);
}

// What a user who owns the save folder does at a chosen call of the extraction, as if they
// had won a race at that very moment: the test acts there, then the call goes on.
struct Interference
{
    // After a directory was made: its path.
    std::function<void(const QByteArray &)> after_mkdir;
    // Before a rename that the file system carries out: its source and target, and its flags.
    std::function<void(const QByteArray &, const QByteArray &, unsigned int)> before_rename;
    // Before the group of an open entry is changed: its descriptor.
    std::function<void(int)> before_group_change;
    // After the status of an open entry was read: its name, and the size to report instead
    // (-1: its own).
    std::function<qint64(const char *)> reported_size;
};
Interference interference;

}

extern "C" int renameat2(int old_directory, const char *old_path, int new_directory, const char *new_path, unsigned int flags)
{
    const QByteArray target = full_path(new_directory, new_path);
    if (!refusal.under.isEmpty() && target.startsWith(refusal.under)) {
        if (flags != 0) {
            errno = refusal.error;
            return -1;
        }
        if (!refusal.failing_target.isEmpty() && target == refusal.failing_target) {
            refusal.failing_target.clear();
            errno = ENOSPC;
            return -1;
        }
    }
    if (interference.before_rename)
        interference.before_rename(full_path(old_directory, old_path), target, flags);
    return int(::syscall(SYS_renameat2, old_directory, old_path, new_directory, new_path, flags));
}

extern "C" int mkdirat(int directory, const char *path, mode_t mode)
{
    const int made = int(::syscall(SYS_mkdirat, directory, path, mode));
    if (made == 0 && interference.after_mkdir)
        interference.after_mkdir(full_path(directory, path));
    return made;
}

// Entries are read through descriptors opened without crossing into another mount: the name
// is the one the descriptor's link in /proc gives.
extern "C" int fstat(int descriptor, struct stat *status)
{
    const int result = int(::syscall(SYS_fstat, descriptor, status));
    if (result != 0 || !interference.reported_size)
        return result;
    QByteArray path = full_path(descriptor, "");
    path.chop(1);
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    const qint64 size = interference.reported_size(name.constData());
    if (size >= 0)
        status->st_size = size;
    return result;
}

extern "C" int fchownat(int directory, const char *path, uid_t owner, gid_t group, int flags)
{
    if (interference.before_group_change)
        interference.before_group_change(directory);
    return int(::syscall(SYS_fchownat, directory, path, owner, group, flags));
}

namespace {

struct Outcome
{
    int code = 0;
    QString message;
    QString savepath;
    QString dirname;
    double progress = 0;
    QStringList texts;
    QList<int> steps;
};

Outcome extract(const QSharedPointer<ZePatch> &patch, const QString &savepath, ZeMetaType::ExtractTargetType target,
                const QString &key, const QString &quit_on = QString(),
                const std::function<void(const zemo::ZeTaskLog &)> &observe = {})
{
    ZeTask_ExtractInternalData task(patch, savepath, target, key);
    Outcome outcome;
    QObject::connect(&task, &ZeTask_ExtractInternalData::step_changed, &task,
                     [&outcome](ZeMetaType::ExtractStep step) { outcome.steps << step; }, Qt::DirectConnection);
    if (!quit_on.isEmpty()) {
        QObject::connect(&task, &zemo::ZeTask::log_changed, &task, [&task, quit_on](const zemo::ZeTaskLog &entry) {
            if (entry.text.startsWith(quit_on))
                task.quit();
        }, Qt::DirectConnection);
    }
    if (observe)
        QObject::connect(&task, &zemo::ZeTask::log_changed, &task, observe, Qt::DirectConnection);
    task.start();
    task.wait();
    outcome.code = task.code();
    outcome.message = task.message();
    outcome.savepath = task.savepath();
    outcome.dirname = task.dirname();
    outcome.progress = task.progress();
    for (const zemo::ZeTaskLog &entry : task.logs())
        outcome.texts << entry.text;
    return outcome;
}

// The local user nobody, who owns nothing of root's.
constexpr uid_t nobody = 65534;

bool give_to_nobody(const QString &path)
{
    return ::lchown(QFile::encodeName(path).constData(), nobody, nobody) == 0;
}

bool write_file(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QStringList tree(const QString &directory)
{
    QStringList entries;
    QDirIterator it(directory, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(directory).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

QByteArray content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

class TestZeTaskExtractInternalData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void packagesOfAnOpenPatch();
    void projectOfAProtectedPatchWithTheRightKey();
    void projectCopiesTheConfigDirectoryOfAPatchWithoutBarrier();
    void configFoldersOfOthersAreReadWithTheirRights();
    void configFolderThatGrowsOnceMeasuredIsNotCopiedFurther();
    void refusalsLeaveNothingBehind_data();
    void refusalsLeaveNothingBehind();
    void quitDuringUnpackingRemovesTheOutput();
    void damagedArchiveKeepsTheEarlierOutput_data();
    void damagedArchiveKeepsTheEarlierOutput();
    void placesTheOutputWhereRenameFlagsAreRefused_data();
    void placesTheOutputWhereRenameFlagsAreRefused();
    void ordinaryParentIsASavePath();
    void outputOpensUpOnlyOnceAllInItIsDone();
    void stagingNameTakenRightAfterItWasMade_data();
    void stagingNameTakenRightAfterItWasMade();
    void namesChangedRightBeforePublishing_data();
    void namesChangedRightBeforePublishing();
    void earlierOutputGoesWithTheSaveFolderOwnersRights_data();
    void earlierOutputGoesWithTheSaveFolderOwnersRights();

private:
    void prepare(ZePatchBuilder &builder, const QString &name, const QString &key, bool barrier);
    QString build(const QString &name, const QString &key, bool barrier);
    QString fresh_dir();

    QTemporaryDir m_dir;
    QStringList m_debs;
    int m_count = 0;
};

void TestZeTaskExtractInternalData::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString debs = m_dir.filePath("debs");
    m_debs << ZePatchBuilder::make_deb(debs, "hello", "1.0-1", "all", { "Source: hello-src (1.0)" })
           << ZePatchBuilder::make_deb(debs, "libhello1", "1.0-1", "all", { "Source: hello-src" })
           << ZePatchBuilder::make_deb(debs, "tool", "2.0", "all");
    for (const QString &deb : m_debs)
        QVERIFY(!deb.isEmpty());
}

QString TestZeTaskExtractInternalData::fresh_dir()
{
    const QString path = m_dir.filePath(QStringLiteral("out-%1").arg(++m_count));
    return QDir().mkpath(path) ? path : QString();
}

void TestZeTaskExtractInternalData::prepare(ZePatchBuilder &builder, const QString &name, const QString &key, bool barrier)
{
    builder.project().name = name;
    builder.project().version = "1.0";
    builder.project().arch = ZeMetaType::AT_Amd64;
    builder.project().passwd = key;
    builder.set_barrier(barrier);
    if (barrier) {
        builder.add_config_file("settings.conf", "answer=42\n");
        builder.add_config_file("hooks/post.sh", "exit 0\n");
    }
    for (const QString &deb : m_debs)
        builder.add_package(deb);
}

QString TestZeTaskExtractInternalData::build(const QString &name, const QString &key, bool barrier)
{
    ZePatchBuilder builder;
    prepare(builder, name, key, barrier);
    const QString root = m_dir.filePath(QStringLiteral("patch-%1").arg(++m_count));
    return builder.build(root) ? root : QString();
}

void TestZeTaskExtractInternalData::packagesOfAnOpenPatch()
{
    const QSharedPointer<ZePatch> patch = load_test_patch(build("evil/../name", QString(), false));
    QVERIFY(patch && patch->unlocked());
    const QString save = fresh_dir();
    // A link to the save path: the task works on, and reports, the real directory.
    const QString link = m_dir.filePath(QStringLiteral("link-%1").arg(m_count));
    QVERIFY(QFile::link(save, link));

    const QString arch = ZeDefine::instance()->arch_type_name(ZeMetaType::AT_Amd64);
    const QString dirname = "package_evil_.._name_1.0_" + arch;
    // An unprotected patch ignores the key; an earlier output is replaced completely.
    QVERIFY(QDir(save).mkpath(dirname + "/stale"));
    const Outcome outcome = extract(patch, link, ZeMetaType::ETT_Package, "any key");
    QCOMPARE(outcome.code, 0);
    QCOMPARE(outcome.dirname, dirname);
    QCOMPARE(outcome.savepath, QFileInfo(save).canonicalFilePath());
    QCOMPARE(outcome.progress, 100.0);
    QCOMPARE(outcome.steps, (QList<int> { ZeMetaType::EST_ValidatingBasicData, ZeMetaType::EST_ApplyUnpackingSecretKey,
                                          ZeMetaType::EST_StartExtractingData }));
    QCOMPARE(tree(save), (QStringList { dirname, dirname + "/hello_1.0-1_all.deb", dirname + "/libhello1_1.0-1_all.deb",
                                        dirname + "/tool_2.0_all.deb" }));
    const QString out = save + "/" + dirname;
    QCOMPARE(content(out + "/tool_2.0_all.deb"), content(m_debs.at(2)));
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(out + "/hello_1.0-1_all.deb").constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0770));
    QVERIFY(outcome.texts.contains("The extract is complete, located at " + outcome.savepath + "/" + dirname));
}

void TestZeTaskExtractInternalData::projectOfAProtectedPatchWithTheRightKey()
{
    const QString root = build("Kernel fix", patch_key, true);
    QVERIFY(!root.isEmpty());
    // The console loads without a key: the task unlocks the patch itself.
    const QSharedPointer<ZePatch> patch = load_test_patch(root);
    QVERIFY(patch && !patch->unlocked());
    const QString save = fresh_dir();
    const QString dirname = "project_Kernel fix_1.0_" + ZeDefine::instance()->arch_type_name(ZeMetaType::AT_Amd64);
    const QString out = save + "/" + dirname;
    // While the key is written, nobody but root may enter the output, which is then still a
    // hidden directory beside its place.
    mode_t mode_while_writing = 07777;
    const Outcome outcome = extract(patch, save, ZeMetaType::ETT_Project, patch_key, QString(),
                                    [&save, &dirname, &mode_while_writing](const zemo::ZeTaskLog &entry) {
                                        const QStringList staging = QDir(save).entryList({"." + dirname + "-*"},
                                                                                         QDir::Dirs | QDir::Hidden);
                                        struct stat info;
                                        if (entry.text == "Generate Project File." && staging.size() == 1
                                            && ::stat(QFile::encodeName(save + "/" + staging.first()).constData(), &info) == 0)
                                            mode_while_writing = info.st_mode & 07777;
                                    });
    QCOMPARE(outcome.code, 0);
    QCOMPARE(outcome.dirname, dirname);
    QCOMPARE(mode_while_writing, mode_t(0700));
    QCOMPARE(tree(out), (QStringList { "Kernel fix.zeproj", "config", "config/hooks", "config/hooks/post.sh",
                                       "config/settings.conf", "container", "container/hello_1.0-1_all.deb",
                                       "container/libhello1_1.0-1_all.deb", "container/tool_2.0_all.deb" }));
    QCOMPARE(content(out + "/config/settings.conf"), QByteArray("answer=42\n"));
    const QJsonObject project = QJsonDocument::fromJson(content(out + "/Kernel fix.zeproj")).object();
    QCOMPARE(project.value("name").toString(), QString("Kernel fix"));
    // The project file carries the key in the clear: nobody outside the invoking user's group reads it.
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(out + "/Kernel fix.zeproj").constData(), &info), 0);
    QCOMPARE(info.st_mode & 0007, mode_t(0));
    for (const QString &text : outcome.texts)
        QVERIFY2(!text.contains(patch_key), "the extraction key reached the log");
}

void TestZeTaskExtractInternalData::projectCopiesTheConfigDirectoryOfAPatchWithoutBarrier()
{
    const QString root = build("plain", QString(), false);
    QVERIFY(!root.isEmpty());
    QVERIFY(QDir().mkpath(root + "/config/sub"));
    QFile file(root + "/config/sub/data.txt");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("payload");
    file.close();
    const QSharedPointer<ZePatch> patch = load_test_patch(root);
    QVERIFY(patch && patch->unlocked());
    const QString save = fresh_dir();
    const Outcome outcome = extract(patch, save, ZeMetaType::ETT_Project, QString());
    QCOMPARE(outcome.code, 0);
    const QString out = save + "/" + outcome.dirname;
    QCOMPARE(content(out + "/config/sub/data.txt"), QByteArray("payload"));
    QVERIFY(QFileInfo(out + "/plain.zeproj").isFile());
    QVERIFY(QFileInfo(out + "/container/tool_2.0_all.deb").isFile());
}

// A folder of another user's in the configuration folder is that user's to fill: root's file
// moved in there is not copied, as that user could not read it. Links are copied as links.
void TestZeTaskExtractInternalData::configFoldersOfOthersAreReadWithTheirRights()
{
    if (::geteuid() != 0)
        QSKIP("only root reads with another user's rights");
    const QString root = build("others", QString(), false);
    QVERIFY(!root.isEmpty());
    const QString theirs = root + "/config/theirs";
    QVERIFY(QDir().mkpath(theirs));
    QVERIFY(write_file(root + "/config/top.txt", "root's\n") && write_file(theirs + "/own.txt", "nobody's\n")
            && write_file(theirs + "/roots.txt", "root's secret\n"));
    QVERIFY(QFile::setPermissions(theirs + "/roots.txt", QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(theirs + "/own.txt", QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(QFile::link("/etc/shadow", theirs + "/link"));
    QVERIFY(give_to_nobody(theirs) && give_to_nobody(theirs + "/own.txt") && give_to_nobody(theirs + "/link"));
    const QSharedPointer<ZePatch> patch = load_test_patch(root);
    QVERIFY(patch && patch->unlocked());
    const QString save = fresh_dir();
    const Outcome outcome = extract(patch, save, ZeMetaType::ETT_Project, QString());
    QCOMPARE(outcome.code, 0);
    const QString config = save + "/" + outcome.dirname + "/config";
    QCOMPARE(tree(config), (QStringList { "theirs", "theirs/link", "theirs/own.txt", "top.txt" }));
    QCOMPARE(content(config + "/theirs/own.txt"), QByteArray("nobody's\n"));
    QCOMPARE(QFileInfo(config + "/theirs/link").symLinkTarget(), QString("/etc/shadow"));
    QVERIFY2(outcome.texts.contains("Part of the configuration folder could not be read with its owner's rights and was left out: "
                                    + root + "/config"),
             qPrintable(outcome.texts.join('\n')));
}

// The configuration folder's file grows after the folder was measured (here: its size read then
// was smaller): the copy takes no more than was measured, and fails.
void TestZeTaskExtractInternalData::configFolderThatGrowsOnceMeasuredIsNotCopiedFurther()
{
    const QString root = build("grows", QString(), false);
    QVERIFY(!root.isEmpty());
    QVERIFY(QDir().mkpath(root + "/config") && write_file(root + "/config/grows", QByteArray(65536, 'x')));
    const QSharedPointer<ZePatch> patch = load_test_patch(root);
    QVERIFY(patch && patch->unlocked());
    const QString save = fresh_dir();
    interference.reported_size = [](const char *name) { return qstrcmp(name, "grows") == 0 ? 1 : -1; };
    const Outcome outcome = extract(patch, save, ZeMetaType::ETT_Project, QString());
    interference = Interference();
    QCOMPARE(outcome.code, -3);
    QCOMPARE(outcome.message, "Unable to copy the configuration folder: " + root + "/config");
    QCOMPARE(tree(save), QStringList());
}

void TestZeTaskExtractInternalData::refusalsLeaveNothingBehind_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("save");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong key") << "wrong" << QString() << -2 << "Incorrect extraction key or corrupted file";
    QTest::newRow("no key") << QString() << QString() << -2 << "Incorrect extraction key or corrupted file";
    QTest::newRow("save path missing") << patch_key << "missing" << -1 << "The save path for extracted data does not exist.";
    QTest::newRow("save path is a system directory") << patch_key << "/proc" << -1 << "The save path is a system directory.";
}

void TestZeTaskExtractInternalData::refusalsLeaveNothingBehind()
{
    QFETCH(QString, key);
    QFETCH(QString, save);
    QFETCH(int, code);
    QFETCH(QString, message);
    const QSharedPointer<ZePatch> patch = load_test_patch(build("refused", patch_key, false));
    QVERIFY(patch);
    const QString base = fresh_dir();
    if (save.isEmpty())
        save = base;
    else if (save == "missing")
        save = base + "/missing";
    // An earlier extraction in the same place is not this run's to remove.
    const QString earlier = base + "/project_refused_1.0_" + ZeDefine::instance()->arch_type_name(ZeMetaType::AT_Amd64);
    QVERIFY(QDir().mkpath(earlier));
    QVERIFY(QFile(earlier + "/kept").open(QIODevice::WriteOnly));
    const QStringList before = tree(base);

    const Outcome outcome = extract(patch, save, ZeMetaType::ETT_Project, key);
    QCOMPARE(outcome.code, code);
    QCOMPARE(outcome.message, message);
    QCOMPARE(tree(base), before);
    QVERIFY(!QFileInfo::exists(QDir(save).filePath(outcome.dirname)) || save == base);
}

void TestZeTaskExtractInternalData::quitDuringUnpackingRemovesTheOutput()
{
    const QSharedPointer<ZePatch> patch = load_test_patch(build("quit", QString(), false));
    QVERIFY(patch);
    const QString save = fresh_dir();
    const Outcome outcome = extract(patch, save, ZeMetaType::ETT_Package, QString(), "Uncompressing: ");
    QCOMPARE(outcome.code, -254);
    QCOMPARE(outcome.message, QString("The task has been terminated intentionally."));
    QCOMPARE(tree(save), QStringList());
}

void TestZeTaskExtractInternalData::damagedArchiveKeepsTheEarlierOutput_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    const QString changed = QStringLiteral("The patch data changed after it was verified: tool");
    const QString undecodable = QStringLiteral("Failed to decode patch metadata");
    for (const int target : { int(ZeMetaType::ETT_Package), int(ZeMetaType::ETT_Project) }) {
        const char *word = target == ZeMetaType::ETT_Package ? "packages" : "project";
        QTest::addRow("%s, damaged when built", word) << target << "built" << undecodable;
        // Another archive of the same patch and password, which would unpack well, replaces
        // the verified one after loading.
        QTest::addRow("%s, replaced after loading", word) << target << "replaced" << changed;
        QTest::addRow("%s, truncated after loading", word) << target << "truncated" << changed;
    }
}

void TestZeTaskExtractInternalData::damagedArchiveKeepsTheEarlierOutput()
{
    QFETCH(int, target);
    QFETCH(QString, damage);
    QFETCH(QString, message);
    ZePatchBuilder builder;
    prepare(builder, "damaged", QString(), false);
    const QString root = m_dir.filePath(QStringLiteral("patch-%1").arg(++m_count));
    QVERIFY(builder.build(root));
    QSharedPointer<ZePatch> patch = load_test_patch(root);
    QVERIFY(patch && patch->unlocked());
    const QString save = fresh_dir();
    const Outcome good = extract(patch, save, ZeMetaType::ExtractTargetType(target), QString());
    QCOMPARE(good.code, 0);
    const QStringList before = tree(save);

    const QString archive = root + ZeDefine::instance()->mimedata_dir() + "/tool" + ZeDefine::instance()->data_suffix();
    if (damage == "replaced") {
        const QString other = m_dir.filePath(QStringLiteral("patch-%1").arg(++m_count));
        builder.add_source_file("tool", "extra.txt", "not verified\n");
        QVERIFY(builder.write_archives(other));
        QVERIFY(QFile::remove(archive) && QFile::copy(other + ZeDefine::instance()->mimedata_dir() + "/tool" + ZeDefine::instance()->data_suffix(), archive));
    } else {
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() / 2));
        file.close();
    }
    // Damaged when built, the patch's digest covers the damaged archive.
    if (damage == "built") {
        QVERIFY(builder.write_mimeinfo(root));
        patch = load_test_patch(root);
        QVERIFY(patch && patch->unlocked());
    }
    const Outcome damaged = extract(patch, save, ZeMetaType::ExtractTargetType(target), QString());
    QCOMPARE(damaged.code, -3);
    // An archive the reader refused is named with what is wrong with it.
    if (damage == "built")
        QCOMPARE(damaged.message, message + ": The archive " + archive + " was refused: it is truncated: its end record is missing.");
    else
        QCOMPARE(damaged.message, message);
    QCOMPARE(tree(save), before);
}

void TestZeTaskExtractInternalData::placesTheOutputWhereRenameFlagsAreRefused_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<bool>("move_fails");
    QTest::newRow("FUSE, first output") << EINVAL << false << false;
    QTest::newRow("FUSE, earlier output replaced") << EINVAL << true << false;
    QTest::newRow("flags not supported") << EOPNOTSUPP << true << false;
    QTest::newRow("move fails, earlier output kept") << EINVAL << true << true;
}

// An NTFS disk through ntfs-3g is the common target that refuses the flags.
void TestZeTaskExtractInternalData::placesTheOutputWhereRenameFlagsAreRefused()
{
    QFETCH(int, error);
    QFETCH(bool, earlier);
    QFETCH(bool, move_fails);
    const QSharedPointer<ZePatch> patch = load_test_patch(build("fuse", QString(), false));
    QVERIFY(patch && patch->unlocked());
    const QString save = fresh_dir();
    const QString dirname = "package_fuse_1.0_" + ZeDefine::instance()->arch_type_name(ZeMetaType::AT_Amd64);
    if (earlier)
        QVERIFY(QDir(save).mkpath(dirname + "/stale"));
    const QStringList before = tree(save);

    refusal.under = QFile::encodeName(save + "/");
    refusal.error = error;
    refusal.failing_target = move_fails ? QFile::encodeName(save + "/" + dirname) : QByteArray();
    const Outcome outcome = extract(patch, save, ZeMetaType::ETT_Package, QString());
    refusal = RenameRefusal();

    if (move_fails) {
        QCOMPARE(outcome.code, -3);
        QCOMPARE(outcome.message, QString("The save path cannot be written."));
        QCOMPARE(tree(save), before);
        return;
    }
    QCOMPARE(outcome.code, 0);
    QCOMPARE(tree(save), (QStringList { dirname, dirname + "/hello_1.0-1_all.deb", dirname + "/libhello1_1.0-1_all.deb",
                                        dirname + "/tool_2.0_all.deb" }));
}

void TestZeTaskExtractInternalData::ordinaryParentIsASavePath()
{
    // /tmp and the like serve: the output is always a directory of its own.
    const QString name = "tmp-parent-" + QUuid::createUuid().toString(QUuid::Id128);
    const QSharedPointer<ZePatch> patch = load_test_patch(build(name, QString(), false));
    QVERIFY(patch && patch->unlocked());
    const Outcome outcome = extract(patch, "/tmp", ZeMetaType::ETT_Package, QString());
    const QString out = "/tmp/" + outcome.dirname;
    const bool extracted = QFileInfo(out + "/tool_2.0_all.deb").isFile();
    QDir(out).removeRecursively();
    QCOMPARE(outcome.code, 0);
    QVERIFY(extracted);
    QVERIFY(QDir("/tmp").entryList({"." + outcome.dirname + "-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

// The output gets the invoking user's group and mode entry by entry. Its top folder must stay
// root's alone until all below it is done: a user let in early could put a hard link to a file
// of someone else's there, which would get the group and mode along.
void TestZeTaskExtractInternalData::outputOpensUpOnlyOnceAllInItIsDone()
{
    const QSharedPointer<ZePatch> patch = load_test_patch(build("late", patch_key, true));
    QVERIFY(patch);
    const QString save = fresh_dir();
    const QString dirname = "project_late_1.0_" + ZeDefine::instance()->arch_type_name(ZeMetaType::AT_Amd64);
    int changed_below = 0;
    QStringList opened_early;
    interference.before_group_change = [&](int descriptor) {
        const QStringList staging = QDir(save).entryList({"." + dirname + "-*"}, QDir::Dirs | QDir::Hidden);
        struct stat top, entry;
        if (staging.size() != 1 || ::stat(QFile::encodeName(save + "/" + staging.first()).constData(), &top) != 0
            || ::fstat(descriptor, &entry) != 0 || (entry.st_dev == top.st_dev && entry.st_ino == top.st_ino))
            return;
        ++changed_below;
        if ((top.st_mode & 07777) != 0700)
            opened_early << QStringLiteral("%1 while changing inode %2").arg(top.st_mode & 07777, 0, 8).arg(entry.st_ino);
    };
    const Outcome outcome = extract(patch, save, ZeMetaType::ETT_Project, patch_key);
    interference = Interference();
    QCOMPARE(outcome.code, 0);
    // The project file, the configuration's folders and files, the container and its packages.
    QVERIFY2(changed_below >= 9, qPrintable(QString::number(changed_below)));
    QVERIFY2(opened_early.isEmpty(), qPrintable("the output's top folder was open: " + opened_early.join(", ")));
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(save + "/" + dirname).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0770));
}

// Right after root made its staging directory in the user's folder, and before opening it, the
// user renames it away and puts something else under its name; or the file system gives the
// directory an owner of its own (vfat or ntfs-3g mounted for a user do).
void TestZeTaskExtractInternalData::stagingNameTakenRightAfterItWasMade_data()
{
    QTest::addColumn<QString>("swap");
    QTest::addColumn<QString>("message");
    const QString changed = QStringLiteral("The save path changed during the extraction.");
    QTest::newRow("a link in its place") << "link" << changed;
    QTest::newRow("removed") << "removed" << changed;
    QTest::newRow("the earlier output in its place") << "earlier" << changed;
    QTest::newRow("another owner") << "owner"
                                   << "The save path cannot keep the output root's alone while the patch key is written into it: ";
}

void TestZeTaskExtractInternalData::stagingNameTakenRightAfterItWasMade()
{
    QFETCH(QString, swap);
    QFETCH(QString, message);
    if (swap == "owner" && ::geteuid() != 0)
        QSKIP("only root gives a directory to another owner");
    const QSharedPointer<ZePatch> patch = load_test_patch(build("made", QString(), false));
    QVERIFY(patch && patch->unlocked());
    const QString save = fresh_dir();
    const QString outside = fresh_dir();
    QVERIFY(QFile(outside + "/kept").open(QIODevice::WriteOnly));
    const QString dirname = "package_made_1.0_" + ZeDefine::instance()->arch_type_name(ZeMetaType::AT_Amd64);
    const QString earlier = save + "/" + dirname;
    QVERIFY(QDir().mkpath(earlier + "/stale"));
    QVERIFY(QFile::setPermissions(earlier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
    const QStringList before = tree(save);

    QByteArray made;
    bool swapped = false;
    const QByteArray moved = QFile::encodeName(save + "/moved");
    interference.after_mkdir = [&](const QByteArray &path) {
        if (!made.isEmpty() || !path.startsWith(QFile::encodeName(save + "/." + dirname + "-")))
            return;
        made = path;
        const char *name = made.constData();
        if (swap == "link")
            swapped = ::rename(name, moved.constData()) == 0 && ::symlink(QFile::encodeName(outside).constData(), name) == 0;
        else if (swap == "removed")
            swapped = ::rmdir(name) == 0;
        else if (swap == "earlier")
            swapped = ::rename(name, moved.constData()) == 0 && ::rename(QFile::encodeName(earlier).constData(), name) == 0;
        else
            swapped = ::chown(name, 65534, 65534) == 0;
    };
    const Outcome outcome = extract(patch, save, ZeMetaType::ETT_Package, QString());
    interference = Interference();
    QVERIFY(swapped);
    QCOMPARE(tree(outside), QStringList { "kept" });
    if (swap == "earlier") {
        // Neither shut to all but root nor emptied: it is not the directory root made.
        QCOMPARE(tree(QFile::decodeName(made)), QStringList { "stale" });
        struct stat info;
        QCOMPARE(::stat(made.constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0750));
    } else if (swap != "link") {
        // What root made and found under the name, or nothing, goes: the folder is as before.
        QCOMPARE(tree(save), before);
    }
    QCOMPARE(outcome.code, -3);
    if (swap == "owner")
        QVERIFY2(outcome.message.startsWith(message + QFile::decodeName(made) + " is not root's alone (mode 0700, owner 65534)"),
                 qPrintable(outcome.message));
    else
        QCOMPARE(outcome.message, message);
}

// Right before the output moves to its place, the user renames the staging directory, or the
// earlier output, away: the rename fails, and the run says that the folder changed under it.
void TestZeTaskExtractInternalData::namesChangedRightBeforePublishing_data()
{
    QTest::addColumn<uint>("flags");
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<int>("refused");
    QTest::addColumn<QString>("moved");
    QTest::newRow("first output") << uint(RENAME_NOREPLACE) << false << 0 << "staging";
    QTest::newRow("earlier output replaced") << uint(RENAME_EXCHANGE) << true << 0 << "staging";
    QTest::newRow("rename flags refused") << 0u << true << EINVAL << "staging";
    QTest::newRow("earlier output moved before the exchange") << uint(RENAME_EXCHANGE) << true << 0 << "output";
}

void TestZeTaskExtractInternalData::namesChangedRightBeforePublishing()
{
    QFETCH(uint, flags);
    QFETCH(bool, earlier);
    QFETCH(int, refused);
    QFETCH(QString, moved);
    const QSharedPointer<ZePatch> patch = load_test_patch(build("publish", QString(), false));
    QVERIFY(patch && patch->unlocked());
    const QString save = fresh_dir();
    const QString dirname = "package_publish_1.0_" + ZeDefine::instance()->arch_type_name(ZeMetaType::AT_Amd64);
    if (earlier)
        QVERIFY(QDir(save).mkpath(dirname + "/stale"));
    QStringList expected;
    for (const QString &entry : tree(save))
        expected << (moved == "output" ? QString(entry).replace(0, dirname.size(), "away") : entry);
    expected.sort();

    refusal.under = refused != 0 ? QFile::encodeName(save + "/") : QByteArray();
    refusal.error = refused;
    bool interfered = false;
    bool moved_away = false;
    interference.before_rename = [&](const QByteArray &from, const QByteArray &, unsigned int call_flags) {
        if (interfered || call_flags != flags || !from.startsWith(QFile::encodeName(save + "/." + dirname + "-")))
            return;
        interfered = true;
        const QByteArray name = moved == "staging" ? from : QFile::encodeName(save + "/" + dirname);
        moved_away = ::syscall(SYS_renameat2, AT_FDCWD, name.constData(), AT_FDCWD, QFile::encodeName(save + "/away").constData(), 0) == 0;
    };
    const Outcome outcome = extract(patch, save, ZeMetaType::ETT_Package, QString());
    interference = Interference();
    refusal = RenameRefusal();
    QVERIFY(interfered && moved_away);
    QCOMPARE(outcome.code, -3);
    QCOMPARE(outcome.message, QString("The save path changed during the extraction."));
    // The staging directory went wherever it was moved to; an earlier output stays whole.
    QCOMPARE(tree(save), expected);
}

void TestZeTaskExtractInternalData::earlierOutputGoesWithTheSaveFolderOwnersRights_data()
{
    QTest::addColumn<int>("refused");
    QTest::newRow("exchanged") << 0;
    QTest::newRow("moved aside, rename flags refused") << EINVAL;
}

// The save folder is another user's, who moved a folder of theirs to the output's name with a
// file of root's in it. Replaced, that folder loses what its owner may remove; root's file
// stays, and the result says where.
void TestZeTaskExtractInternalData::earlierOutputGoesWithTheSaveFolderOwnersRights()
{
    QFETCH(int, refused);
    if (::geteuid() != 0)
        QSKIP("only root acts with another user's rights");
    const QSharedPointer<ZePatch> patch = load_test_patch(build("owners", QString(), false));
    QVERIFY(patch && patch->unlocked());
    const QString save = fresh_dir();
    const QString dirname = "package_owners_1.0_" + ZeDefine::instance()->arch_type_name(ZeMetaType::AT_Amd64);
    const QString moved = save + "/" + dirname;
    QVERIFY(QDir().mkpath(moved + "/rootdir"));
    QVERIFY(write_file(moved + "/rootdir/rootfile", "root's\n") && write_file(moved + "/own", "nobody's\n"));
    QVERIFY(give_to_nobody(save) && give_to_nobody(moved) && give_to_nobody(moved + "/own"));

    refusal.under = refused != 0 ? QFile::encodeName(save + "/") : QByteArray();
    refusal.error = refused;
    const Outcome outcome = extract(patch, save, ZeMetaType::ETT_Package, QString());
    refusal = RenameRefusal();
    QCOMPARE(outcome.code, 0);
    const QStringList hidden = QDir(save).entryList({ "." + dirname + "-*" }, QDir::Dirs | QDir::Hidden);
    QCOMPARE(hidden.size(), 1);
    const QString kept = save + "/" + hidden.first() + (refused != 0 ? "/earlier" : "");
    QCOMPARE(tree(kept), (QStringList { "rootdir", "rootdir/rootfile" }));
    QCOMPARE(outcome.message,
             "The earlier output was kept in part at " + kept + ": not all of it could be removed with the rights of the save folder's owner.");
    QCOMPARE(tree(moved), (QStringList { "hello_1.0-1_all.deb", "libhello1_1.0-1_all.deb", "tool_2.0_all.deb" }));
}

QTEST_GUILESS_MAIN(TestZeTaskExtractInternalData)
#include "tst_zetask_extractinternaldata.moc"
