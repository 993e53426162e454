#include "support/zepatchbuilder.h"
#include "files/zeregularfile.h"
#include "model/zepatch.h"
#include "task/load/zetask_loadpatch.h"
#include "zedefine.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <QtTest>

#include <archive.h>
#include <archive_entry.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using zemo::ZeDefine;
using zemo::ZePatch;
using zemo::ZeTask_LoadPatch;

namespace {

const QString protected_key = QStringLiteral("s3cr:et key");

struct LoadResult
{
    int code = 0;
    QString message;
    QSharedPointer<ZePatch> patch;
    QStringList log_texts;
};

LoadResult load(const QString &path, const QString &key, const std::function<void(ZeTask_LoadPatch &)> &prepare = {})
{
    ZeTask_LoadPatch task(path, key);
    if (prepare)
        prepare(task);
    task.start();
    task.wait();
    LoadResult result;
    result.code = task.code();
    result.message = task.message();
    result.patch = task.patch();
    for (const zemo::ZeTaskLog &entry : task.logs())
        result.log_texts.append(entry.text);
    return result;
}

QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write_file(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

QByteArray le32(quint32 value)
{
    uchar bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(reinterpret_cast<const char *>(bytes), 4);
}

// The two byte arrays of a "mimeinfo".
QPair<QByteArray, QByteArray> split_mimeinfo(const QByteArray &content)
{
    const quint32 n1 = qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(content.constData()));
    const QByteArray first = content.mid(4, int(n1));
    const quint32 n2 = qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(content.constData()) + 4 + n1);
    return { first, content.mid(int(8 + n1), int(n2)) };
}

// Changes a freshly built patch; the builder may rewrite its "mimeinfo".
using Damage = std::function<void(const QString &root, ZePatchBuilder &builder)>;

}

Q_DECLARE_METATYPE(Damage)

class TestZeTaskLoadPatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void loadsAnUnlockedPatch();
    void protectedPatchStaysLockedUntilTheRightKey();
    void patchWithoutPackagesNeedsOnlyTheEmptyDigest();
    void fileNamesWithTwoDotsInsideAreLegal();
    void damagedPatchesFailWithTheirMessage_data();
    void damagedPatchesFailWithTheirMessage();
    void partsThatAreNoRegularFilesAreRefusedAtOnce_data();
    void partsThatAreNoRegularFilesAreRefusedAtOnce();
    void quitDuringTheChecksumsEndsTheTask();
    void patchFilesAreRefusedClearly_data();
    void patchFilesAreRefusedClearly();
    void archivesOpenWithThePatchPasswordOnly();

private:
    QString patch_root(const QString &name) const { return m_dir.filePath(name); }
    ZePatchBuilder sample_builder() const;

    QTemporaryDir m_dir;
    QString m_debs;
    QString m_hello;
    QString m_libhello;
    QString m_tool;
    int m_counter = 0;
    QString m_root;
};

void TestZeTaskLoadPatch::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_debs = m_dir.filePath("debs");
    m_hello = ZePatchBuilder::make_deb(m_debs, "hello", "1.0-1", "all", { "Source: hello-src (1.0)" });
    m_libhello = ZePatchBuilder::make_deb(m_debs, "libhello1", "1.0-1", "all", { "Source: hello-src" });
    m_tool = ZePatchBuilder::make_deb(m_debs, "tool", "2.0", "all");
    QVERIFY(!m_hello.isEmpty() && !m_libhello.isEmpty() && !m_tool.isEmpty());
}

void TestZeTaskLoadPatch::init()
{
    m_root = patch_root(QStringLiteral("patch%1").arg(++m_counter));
}

ZePatchBuilder TestZeTaskLoadPatch::sample_builder() const
{
    ZePatchBuilder builder;
    builder.project().name = "Full name";
    builder.project().version = "2.1.0";
    builder.project().whatsnew = "Fixes everything.";
    builder.project().arch = zemo::ZeMetaType::AT_Amd64;
    builder.project().need_os_reboot = false;
    zemo::ZeOsMatchData rule;
    rule.match = "Debian*";
    builder.project().os_match.insert(rule);
    for (const QString &deb : { m_hello, m_libhello, m_tool })
        builder.add_package(deb);
    return builder;
}

void TestZeTaskLoadPatch::loadsAnUnlockedPatch()
{
    ZePatchBuilder builder = sample_builder();
    builder.set_barrier(true);
    builder.add_config_file("settings.conf", "a=1\n");
    QString error;
    QVERIFY2(builder.build(m_root, &error), qPrintable(error));

    // A relative path is taken from the working directory; the root becomes absolute.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    const LoadResult result = load(QFileInfo(m_root).fileName() + "/", QString());
    QCOMPARE(result.code, 0);
    QVERIFY(result.message.isEmpty());
    QVERIFY(result.patch);
    QVERIFY(result.patch->unlocked());
    QCOMPARE(QDir(result.patch->root_directory()).canonicalPath(), QDir(m_root).canonicalPath());
    QVERIFY(QDir::isAbsolutePath(result.patch->root_directory()));
    QVERIFY(result.patch->file_path().isEmpty());
    QVERIFY(!result.patch->legacy_format());
    QVERIFY(result.patch->barrier());
    QCOMPARE(result.patch->name(), QString("Full name"));
    QCOMPARE(result.patch->uuid(), builder.project().uuid);
    QCOMPARE(result.patch->need_os_reboot(), false);
    QCOMPARE(result.patch->source_names(false, false), QStringList({ "hello-src", "tool" }));
    QCOMPARE(result.patch->package_count(false, false), 3);
    QVERIFY(result.log_texts.contains("Zemo MimeInfo Data Load Complete."));
}

void TestZeTaskLoadPatch::protectedPatchStaysLockedUntilTheRightKey()
{
    ZePatchBuilder builder = sample_builder();
    builder.project().passwd = protected_key;
    builder.project().script_pre_installation = "echo pre";
    QString error;
    QVERIFY2(builder.build(m_root, &error), qPrintable(error));

    const LoadResult locked = load(m_root, QString());
    QCOMPARE(locked.code, 1);
    QCOMPARE(locked.message, QString("Incorrect password or corrupted external data."));
    QVERIFY(locked.patch);
    QVERIFY(!locked.patch->unlocked());
    QVERIFY(locked.patch->encrypted());
    QCOMPARE(locked.patch->name(), QString("Full name"));
    QCOMPARE(locked.patch->version(), QString("2.1.0"));
    QCOMPARE(locked.patch->whatsnew(), QString("Fixes everything."));
    QCOMPARE(locked.patch->uuid(), builder.project().uuid);
    QCOMPARE(locked.patch->arch(), zemo::ZeMetaType::AT_Amd64);
    QCOMPARE(locked.patch->os_match(), builder.project().os_match);
    QCOMPARE(locked.patch->datetime().toString(Qt::ISODate), builder.project().datetime.toString(Qt::ISODate));
    QVERIFY(locked.patch->script_pre_installation().isEmpty());
    QVERIFY(locked.log_texts.contains("Failed to open target file."));

    const LoadResult wrong = load(m_root, "s3cr");
    QVERIFY(wrong.patch && !wrong.patch->unlocked());

    // The key is set after construction here, as the windowed view does before a reload.
    const LoadResult unlocked = load(m_root, QString(), [](ZeTask_LoadPatch &task) { task.set_key(protected_key); });
    QCOMPARE(unlocked.code, 0);
    QVERIFY(unlocked.patch && unlocked.patch->unlocked());
    QCOMPARE(unlocked.patch->script_pre_installation(), QString("echo pre"));
    for (const LoadResult &result : { locked, wrong, unlocked }) {
        QVERIFY(!result.message.contains(protected_key));
        for (const QString &text : result.log_texts)
            QVERIFY2(!text.contains("s3cr"), qPrintable(text));
    }
}

void TestZeTaskLoadPatch::patchWithoutPackagesNeedsOnlyTheEmptyDigest()
{
    ZePatchBuilder builder;
    QString error;
    QVERIFY2(builder.build(m_root, &error), qPrintable(error));
    QVERIFY(QDir(m_root + "/mimedata").isEmpty());
    const LoadResult result = load(m_root, QString());
    QCOMPARE(result.code, 0);
    QVERIFY(result.patch && result.patch->unlocked());
    QCOMPARE(result.patch->data().free_part.mdxsum, QString("d41d8cd98f00b204e9800998ecf8427e"));
}

// Only a name that is ".." or holds a "/" leaves its directory; a version may hold "..".
void TestZeTaskLoadPatch::fileNamesWithTwoDotsInsideAreLegal()
{
    const QString deb = ZePatchBuilder::make_deb(m_debs, "zt-dots", "1..2", "all");
    QVERIFY(!deb.isEmpty());
    ZePatchBuilder builder;
    QVERIFY(builder.add_package(deb));
    QString error;
    QVERIFY2(builder.build(m_root, &error), qPrintable(error));
    const LoadResult result = load(m_root, QString());
    QVERIFY2(result.code == 0, qPrintable(result.message));
    QVERIFY(result.patch && result.patch->unlocked());
    QCOMPARE(result.patch->packages(false, false).first().filename, QString("zt-dots_1..2_all.deb"));
}

enum class Outcome { NoPatch, Locked };

void TestZeTaskLoadPatch::damagedPatchesFailWithTheirMessage_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("outcome");

    const QString hash_message = "The hashes do not match and the files may be corrupted or altered.";
    const QString key_message = "Incorrect password or corrupted external data.";
    const QString corrupted = "External data that has been corrupted.";
    auto rewrite_mimeinfo = [](const std::function<QByteArray(const QByteArray &)> &change) {
        return Damage([change](const QString &root, ZePatchBuilder &) {
            const QString path = root + "/mimeinfo";
            QVERIFY(write_file(path, change(read_file(path))));
        });
    };

    QTest::newRow("one byte changed in an archive") << Damage([](const QString &root, ZePatchBuilder &) {
        QFile archive(root + "/mimedata/tool.zedata");
        QVERIFY(archive.open(QIODevice::ReadWrite));
        archive.seek(archive.size() / 2);
        char byte = 0;
        archive.getChar(&byte);
        archive.seek(archive.size() / 2);
        archive.putChar(char(byte ^ 0x01));
    }) << hash_message << int(Outcome::Locked);
    QTest::newRow("archive missing") << Damage([](const QString &root, ZePatchBuilder &) {
        QVERIFY(QFile::remove(root + "/mimedata/hello-src.zedata"));
    }) << "File not found." << int(Outcome::Locked);
    QTest::newRow("upper-case digest") << Damage([](const QString &root, ZePatchBuilder &builder) {
        builder.edit_free_data([](zemo::ZePatchFreeData &free) { free.mdxsum = free.mdxsum.toUpper(); });
        QVERIFY(builder.write_mimeinfo(root));
    }) << hash_message << int(Outcome::Locked);
    auto add_record = [](const QString &source, const QString &filename) {
        return Damage([source, filename](const QString &root, ZePatchBuilder &builder) {
            zemo::ZePackageData package;
            package.name = "evil";
            package.source = source;
            package.filename = filename;
            package.md5sum = "0123456789ABCDEF0123456789ABCDEF";
            builder.add_package_record(package);
            QVERIFY(builder.write_mimeinfo(root));
        });
    };
    const QString invalid_name = "The patch data holds an invalid file name: \"%1\".";
    QTest::newRow("source name leaving the data directory")
        << add_record("../../evil", "evil_1_all.deb") << invalid_name.arg("../../evil") << int(Outcome::Locked);
    QTest::newRow("package file name with a slash")
        << add_record("tool", "sub/evil.deb") << invalid_name.arg("sub/evil.deb") << int(Outcome::Locked);
    // A line break would let a listing or a log line of the name say something else.
    QTest::newRow("package file name with a line break")
        << add_record("tool", "evil\n_1_all.deb") << invalid_name.arg("evil\n_1_all.deb") << int(Outcome::Locked);
    QTest::newRow("source name with an escape")
        << add_record("tool\x1b[2J", "evil_1_all.deb") << invalid_name.arg("tool\x1b[2J") << int(Outcome::Locked);
    QTest::newRow("mimeinfo missing") << Damage([](const QString &root, ZePatchBuilder &) {
        QVERIFY(QFile::remove(root + "/mimeinfo"));
    }) << "File not found." << int(Outcome::NoPatch);
    QTest::newRow("path missing") << Damage([](const QString &root, ZePatchBuilder &) {
        QVERIFY(QDir(root).removeRecursively());
    }) << "Unknown file types." << int(Outcome::NoPatch);
    QTest::newRow("free data not JSON") << rewrite_mimeinfo([](const QByteArray &content) {
        const QByteArray junk = "{not json";
        return le32(quint32(junk.size())) + junk + content.mid(4 + int(split_mimeinfo(content).first.size()));
    }) << corrupted << int(Outcome::NoPatch);
    QTest::newRow("free data an empty object") << rewrite_mimeinfo([](const QByteArray &content) {
        return le32(2) + QByteArray("{}") + content.mid(4 + int(split_mimeinfo(content).first.size()));
    }) << "Deserialization of external dataset failed." << int(Outcome::NoPatch);
    QTest::newRow("first length past the end") << rewrite_mimeinfo([](const QByteArray &content) {
        return le32(0x7FFFFFF0) + content.mid(4);
    }) << corrupted << int(Outcome::NoPatch);
    QTest::newRow("file shorter than a length") << rewrite_mimeinfo([](const QByteArray &) {
        return QByteArray("\x10\x00", 2);
    }) << corrupted << int(Outcome::NoPatch);
    QTest::newRow("second length past the end") << rewrite_mimeinfo([](const QByteArray &content) {
        const QByteArray first = split_mimeinfo(content).first;
        return le32(quint32(first.size())) + first + le32(0xFFFFFFF0) + split_mimeinfo(content).second;
    }) << key_message << int(Outcome::Locked);
    // Lengths within the file but beyond any real patch; the file grows without taking space.
    const QString too_large = "The patch information is larger than any patch holds and was not read.";
    auto oversized = [](bool first_array) {
        return Damage([first_array](const QString &root, ZePatchBuilder &) {
            QFile file(root + "/mimeinfo");
            QVERIFY(file.open(QIODevice::ReadWrite));
            const QByteArray content = file.readAll();
            const QByteArray first = split_mimeinfo(content).first;
            const quint32 length = (64 << 20) + 1;
            file.seek(0);
            if (first_array)
                QVERIFY(file.write(le32(length)) == 4);
            else
                QVERIFY(file.write(le32(quint32(first.size())) + first + le32(length)) == 8 + first.size());
            QVERIFY(file.resize(qint64(length) + 8 + first.size()));
        });
    };
    QTest::newRow("free data beyond any patch") << oversized(true) << too_large << int(Outcome::NoPatch);
    QTest::newRow("protected data beyond any patch") << oversized(false) << too_large << int(Outcome::Locked);
    QTest::newRow("protected data truncated") << rewrite_mimeinfo([](const QByteArray &content) {
        return content.left(content.size() - 7);
    }) << key_message << int(Outcome::Locked);
    QTest::newRow("protected data all zero") << rewrite_mimeinfo([](const QByteArray &content) {
        const QPair<QByteArray, QByteArray> parts = split_mimeinfo(content);
        return le32(quint32(parts.first.size())) + parts.first + le32(32) + QByteArray(32, '\0');
    }) << key_message << int(Outcome::Locked);
    QTest::newRow("protected data null") << rewrite_mimeinfo([](const QByteArray &content) {
        const QByteArray first = split_mimeinfo(content).first;
        return le32(quint32(first.size())) + first + le32(0xFFFFFFFF);
    }) << key_message << int(Outcome::Locked);
}

void TestZeTaskLoadPatch::damagedPatchesFailWithTheirMessage()
{
    QFETCH(Damage, damage);
    QFETCH(QString, message);
    QFETCH(int, outcome);
    ZePatchBuilder builder = sample_builder();
    QString error;
    QVERIFY2(builder.build(m_root, &error), qPrintable(error));
    damage(m_root, builder);
    if (QTest::currentTestFailed())
        return;

    const LoadResult result = load(m_root, QString());
    QCOMPARE(result.code, 1);
    QCOMPARE(result.message, message);
    QVERIFY(result.log_texts.contains("Failed to open target file."));
    if (Outcome(outcome) == Outcome::NoPatch) {
        QVERIFY(!result.patch);
    } else {
        QVERIFY(result.patch);
        QVERIFY(!result.patch->unlocked());
        QCOMPARE(result.patch->name(), QString("Full name"));
        // Nothing of the protected part outlives a failed check.
        QCOMPARE(result.patch->package_count(false, false), 0);
    }
}

void TestZeTaskLoadPatch::partsThatAreNoRegularFilesAreRefusedAtOnce_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("outcome");
    // "fifo" puts a FIFO in the part's place; anything else is the target of a link put there.
    QTest::newRow("archive is a FIFO") << "mimedata/tool.zedata" << "fifo" << int(Outcome::Locked);
    QTest::newRow("archive links to a device") << "mimedata/tool.zedata" << "/dev/zero" << int(Outcome::Locked);
    QTest::newRow("archive links to a FIFO") << "mimedata/tool.zedata" << "../fifo" << int(Outcome::Locked);
    QTest::newRow("archive links to a file") << "mimedata/tool.zedata" << "../tool.zedata.orig" << int(Outcome::Locked);
    QTest::newRow("mimeinfo is a FIFO") << "mimeinfo" << "fifo" << int(Outcome::NoPatch);
}

// A patch in a user's directory may have any of its parts swapped: reading a FIFO or a device
// would hang the program (which ignores SIGTERM) or feed it without end.
void TestZeTaskLoadPatch::partsThatAreNoRegularFilesAreRefusedAtOnce()
{
    QFETCH(QString, part);
    QFETCH(QString, replacement);
    QFETCH(int, outcome);
    ZePatchBuilder builder = sample_builder();
    QString error;
    QVERIFY2(builder.build(m_root, &error), qPrintable(error));
    const QString path = m_root + "/" + part;
    const QString fifo = m_root + "/fifo";
    QVERIFY(QFile::rename(path, m_root + "/" + QFileInfo(part).fileName() + ".orig"));
    QCOMPARE(mkfifo(QFile::encodeName(replacement == "fifo" ? path : fifo).constData(), 0644), 0);
    if (replacement != "fifo")
        QCOMPARE(symlink(QFile::encodeName(replacement).constData(), QFile::encodeName(path).constData()), 0);

    ZeTask_LoadPatch task(m_root, QString());
    QElapsedTimer timer;
    timer.start();
    task.start();
    const bool prompt = task.wait(1000);
    if (!prompt) {
        // Lets a loader stuck on the FIFO or the device go, so the failure is reported.
        task.quit();
        const int writer = open(QFile::encodeName(replacement == "fifo" ? path : fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            close(writer);
        task.wait();
    }
    QVERIFY2(prompt, qPrintable(QString("still reading after %1 ms").arg(timer.elapsed())));
    QCOMPARE(task.code(), 1);
    QCOMPARE(task.message(), zemo::ZeRegularFile::refusal_text(path));
    QCOMPARE(bool(task.patch()), Outcome(outcome) == Outcome::Locked);
    if (task.patch())
        QVERIFY(!task.patch()->unlocked());
}

void TestZeTaskLoadPatch::quitDuringTheChecksumsEndsTheTask()
{
    // Archives the loader only hashes: their content does not matter, their size does.
    ZePatchBuilder builder;
    QVERIFY(QDir().mkpath(m_root + "/mimedata"));
    const QByteArray block(1 << 20, 'z');
    for (const QString source : { "a", "b", "c" }) {
        zemo::ZePackageData package;
        package.name = package.source = source;
        package.filename = source + "_1_all.deb";
        package.md5sum = QCryptographicHash::hash(source.toLatin1(), QCryptographicHash::Md5).toHex().toUpper();
        builder.add_package_record(package);
        QFile archive(m_root + "/mimedata/" + source + ".zedata");
        QVERIFY(archive.open(QIODevice::WriteOnly));
        for (int i = 0; i < 32; ++i)
            QVERIFY(archive.write(block) == block.size());
    }
    QVERIFY(builder.write_mimeinfo(m_root));

    const LoadResult result = load(m_root, QString(), [](ZeTask_LoadPatch &task) {
        QObject::connect(&task, &zemo::ZeTask::log_changed, &task, [&task](const zemo::ZeTaskLog &entry) {
            if (entry.text == "Reading a")
                task.quit();
        }, Qt::DirectConnection);
    });
    QCOMPARE(result.code, -254);
    QCOMPARE(result.message, ZeDefine::instance()->task_terminated_text());
    QVERIFY(result.patch);
    QVERIFY(!result.patch->unlocked());
    QCOMPARE(result.patch->package_count(false, false), 0);
    QVERIFY(!result.log_texts.contains("Reading b"));
}

void TestZeTaskLoadPatch::patchFilesAreRefusedClearly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("suffix in capitals") << "update.PP" << "Unsupported file type.";
    QTest::newRow("other file") << "notes.txt" << "Unsupported file type.";
}

void TestZeTaskLoadPatch::patchFilesAreRefusedClearly()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(name);
    QVERIFY(write_file(path, "name\nversion\n"));
    const LoadResult result = load(path, QString());
    QCOMPARE(result.code, 1);
    QCOMPARE(result.message, message);
    QVERIFY(!result.patch);
}

// Later installation steps unpack these archives: they must open with the patch's archive
// password and refuse any other.
void TestZeTaskLoadPatch::archivesOpenWithThePatchPasswordOnly()
{
    ZePatchBuilder builder = sample_builder();
    builder.project().passwd = protected_key;
    QString error;
    QVERIFY2(builder.build(m_root, &error), qPrintable(error));
    const QString password = protected_key + ZeDefine::instance()->digest_salt() + builder.project().uuid.toString(QUuid::WithoutBraces);
    QCOMPARE(builder.archive_password(), password);

    auto members = [&](const QString &pass, bool *ok) {
        QMap<QString, QByteArray> found;
        archive *reader = archive_read_new();
        archive_read_support_format_zip(reader);
        archive_read_add_passphrase(reader, pass.toUtf8().constData());
        *ok = archive_read_open_filename(reader, QFile::encodeName(m_root + "/mimedata/hello-src.zedata").constData(), 65536) == ARCHIVE_OK;
        archive_entry *entry = nullptr;
        while (*ok && archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
            QByteArray data;
            char buffer[65536];
            la_ssize_t count = 0;
            while ((count = archive_read_data(reader, buffer, sizeof buffer)) > 0)
                data.append(buffer, int(count));
            *ok = count == 0;
            found.insert(QString::fromUtf8(archive_entry_pathname(entry)), data);
        }
        archive_read_free(reader);
        return found;
    };
    bool ok = false;
    const QMap<QString, QByteArray> good = members(password, &ok);
    QVERIFY(ok);
    QCOMPARE(good.keys(), QStringList({ "hello_1.0-1_all.deb", "libhello1_1.0-1_all.deb" }));
    QCOMPARE(good.value("hello_1.0-1_all.deb"), read_file(m_hello));
    members(password + "x", &ok);
    QVERIFY(!ok);
}

QTEST_GUILESS_MAIN(TestZeTaskLoadPatch)
#include "tst_zetask_loadpatch.moc"
