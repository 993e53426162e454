#include "support/zehandzip.h"
#include "archive/zeaeszipreader.h"
#include "archive/zearchiveextractor.h"
#include "support/zepatchbuilder.h"

#include <QtTest>

#include <archive.h>
#include <archive_entry.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

using zemo::ZeArchiveExtractor;

namespace {

// One member of a test archive: a regular file unless a link or another type is given.
struct Member
{
    QString path;
    QByteArray data;
    mode_t type = AE_IFREG;
    QString symlink;
    QString hardlink;
    int perm = 0644;
    qint64 mtime = 0;  // the writer's own time when 0
};

Member file(const QString &path, const QByteArray &data, int perm = 0644)
{
    Member member;
    member.path = path;
    member.data = data;
    member.perm = perm;
    return member;
}

Member node(const QString &path, mode_t type)
{
    Member member;
    member.path = path;
    member.type = type;
    member.perm = 0755;
    return member;
}

Member soft_link(const QString &path, const QString &target)
{
    Member member = node(path, AE_IFLNK);
    member.symlink = target;
    return member;
}

Member hard_link(const QString &path, const QString &target)
{
    Member member = node(path, AE_IFREG);
    member.hardlink = target;
    return member;
}

// Writes the members into the archive file with the writer, whose format is set; as links of
// one file when one_file says so. Frees the writer.
bool write_members(archive *writer, bool ok, const QString &path, const QList<Member> &members, bool one_file = false)
{
    ok = ok && archive_write_open_filename(writer, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const Member &member : members) {
        archive_entry *entry = archive_entry_new();
        archive_entry_copy_pathname(entry, QFile::encodeName(member.path).constData());
        archive_entry_set_filetype(entry, member.type);
        archive_entry_set_perm(entry, member.perm);
        if (!member.symlink.isEmpty())
            archive_entry_copy_symlink(entry, QFile::encodeName(member.symlink).constData());
        if (!member.hardlink.isEmpty())
            archive_entry_copy_hardlink(entry, QFile::encodeName(member.hardlink).constData());
        if (one_file) {
            archive_entry_set_ino(entry, 7);
            archive_entry_set_nlink(entry, members.size());
        }
        archive_entry_set_size(entry, member.data.size());
        if (member.mtime)
            archive_entry_set_mtime(entry, member.mtime, 0);
        ok = ok && archive_write_header(writer, entry) == ARCHIVE_OK;
        if (!member.data.isEmpty())
            ok = ok && archive_write_data(writer, member.data.constData(), size_t(member.data.size())) == member.data.size();
        archive_entry_free(entry);
    }
    ok = ok && archive_write_close(writer) == ARCHIVE_OK;
    archive_write_free(writer);
    return ok;
}

// A pax tar by default; a zip with the libarchive options and the passphrase when options
// are given.
bool write_archive(const QString &path, const QList<Member> &members, const char *zip_options = nullptr,
                   const QString &password = QString())
{
    archive *writer = archive_write_new();
    bool ok = true;
    if (zip_options) {
        ok = archive_write_set_format_zip(writer) == ARCHIVE_OK && archive_write_set_options(writer, zip_options) == ARCHIVE_OK
             && (password.isEmpty() || archive_write_set_passphrase(writer, password.toUtf8().constData()) == ARCHIVE_OK);
    } else {
        archive_write_set_format_pax_restricted(writer);
    }
    return write_members(writer, ok, path, members);
}

// A newc cpio whose members are all links of one file: cpio carries the data with the last.
bool write_linked_cpio(const QString &path, const QList<Member> &members)
{
    archive *writer = archive_write_new();
    return write_members(writer, archive_write_set_format_cpio_newc(writer) == ARCHIVE_OK, path, members, true);
}

bool write_tar(const QString &path, const QList<Member> &members)
{
    return write_archive(path, members);
}

QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList tree(const QString &directory)
{
    QStringList entries;
    QDirIterator it(directory, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(QDir(directory).relativeFilePath(it.next()));
    entries.sort();
    return entries;
}

// Each entry of the tree with all that two readers of one archive must agree on.
QStringList snapshot(const QString &directory)
{
    QStringList lines;
    for (const QString &path : tree(directory)) {
        const QString full = directory + '/' + path;
        struct stat status;
        if (lstat(QFile::encodeName(full).constData(), &status) != 0)
            return { "cannot stat " + path };
        QString line = QString("%1 mode %2 time %3").arg(path).arg(status.st_mode, 0, 8).arg(qint64(status.st_mtime));
        if (S_ISLNK(status.st_mode)) {
            char target[4096];
            const ssize_t length = readlink(QFile::encodeName(full).constData(), target, sizeof target);
            line += " -> " + QFile::decodeName(QByteArray(target, int(qMax<ssize_t>(length, 0))));
        }
        if (S_ISREG(status.st_mode))
            line += QString(" size %1 md5 %2").arg(status.st_size).arg(QString(QCryptographicHash::hash(read_file(full), QCryptographicHash::Md5).toHex()));
        lines.append(line);
    }
    return lines;
}

// What libarchive itself makes of the archive, with the extractor's own options: the
// reference for any other reader.
QString libarchive_extract(const QString &path, const QString &password, const QString &into)
{
    std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(), archive_read_free);
    std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_disk_new(), archive_write_free);
    archive_read_support_format_zip(reader.get());
    archive_read_add_passphrase(reader.get(), password.toUtf8().constData());
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_SYMLINKS
                                                     | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    if (archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(), 1 << 16) != ARCHIVE_OK)
        return archive_error_string(reader.get());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(into);
    QString failure;
    archive_entry *entry = nullptr;
    int status = ARCHIVE_OK;
    while (failure.isEmpty() && (status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK)
            failure = archive_error_string(writer.get());
        const void *block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        while (failure.isEmpty() && (status = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK)
            if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK)
                failure = archive_error_string(writer.get());
        if (failure.isEmpty() && status != ARCHIVE_EOF)
            failure = archive_error_string(reader.get());
        if (failure.isEmpty() && archive_write_finish_entry(writer.get()) != ARCHIVE_OK)
            failure = archive_error_string(writer.get());
    }
    if (failure.isEmpty() && status != ARCHIVE_EOF)
        failure = archive_error_string(reader.get());
    if (failure.isEmpty() && archive_write_close(writer.get()) != ARCHIVE_OK)
        failure = archive_error_string(writer.get());
    QDir::setCurrent(previous);
    return failure;
}

// The members of an encrypted patch-like archive drawn from the seed: files of every size
// class (empty, about one AES block, past the reader's chunk of a MiB), random or
// compressible, in directories, and links between them, each with its own mode and time.
QList<Member> random_members(QRandomGenerator &random)
{
    QList<Member> members;
    const QStringList places { "", "d/", "d/e/", "f/" };
    for (const QString &place : places.mid(1)) {
        Member directory = node(place, AE_IFDIR);
        directory.perm = QList<int> { 0755, 0700, 0750 }.at(random.bounded(3));
        members.append(directory);
    }
    QStringList files;
    const int count = random.bounded(1, 9);
    for (int index = 0; index < count; ++index) {
        const QString place = places.at(random.bounded(places.size()));
        const QString name = place + QString::number(index);
        if (!files.isEmpty() && random.bounded(5) == 0) {
            members.append(soft_link(name, QString("../").repeated(place.count('/')) + files.at(random.bounded(files.size()))));
            continue;
        }
        const int kind = random.bounded(12);
        const int size = kind < 5 ? QList<int> { 0, 1, 15, 16, 17 }.at(kind)
                         : kind < 8 ? random.bounded(1, 5000)
                         : kind < 11 ? random.bounded(5000, 300000)
                                     : (1 << 20) + random.bounded(1, 400000);
        QByteArray data;
        if (random.bounded(2)) {
            data.resize((size + 3) & ~3);
            random.fillRange(reinterpret_cast<quint32 *>(data.data()), data.size() / 4);
        } else {
            while (data.size() < size)
                data += "line " + QByteArray::number(random.bounded(100)) + " of some configuration\n";
        }
        data.truncate(size);
        members.append(file(name, data, QList<int> { 0644, 0600, 0755, 0444 }.at(random.bounded(4))));
        files.append(name);
    }
    for (Member &member : members)
        member.mtime = 1000000000 + random.bounded(700000000);
    return members;
}

// Reads the little-endian number of the given width at the offset, adds to it and writes
// it back; a size left 0 for the descriptor after the data stays 0.
void add_to_field(QByteArray &bytes, int offset, int width, qint64 amount)
{
    quint64 value = 0;
    for (int at = width - 1; at >= 0; --at)
        value = value << 8 | quint8(bytes.at(offset + at));
    if (value == 0)
        return;
    value += quint64(amount);
    for (int at = 0; at < width; ++at, value >>= 8)
        bytes[offset + at] = char(value & 0xff);
}


// An archive of a patch's configuration and a package, written by hand with the damage
// named: members that disagree with one another or with the records that list them.
QByteArray damaged_zip(const QString &damage, const QByteArray &password)
{
    using Zip = ZeHandZip;
    Zip::Member script = Zip::file("config/run.sh", "echo from the author\n");
    Zip::Member deb = Zip::file("hello_1.0_all.deb", QByteArray(3000, 'd'));
    Zip::Member directory = Zip::directory("config/");
    QList<Zip::Member> members;
    if (damage == "empty twin in the clear")
        members << Zip::file("config/run.sh", QByteArray(), false);
    if (damage == "link twin in the clear")
        members << Zip::link("config/run.sh", "../hello_1.0_all.deb");
    if (damage == "directory twin")
        members << Zip::directory("hello_1.0_all.deb/");
    if (damage == "twin through a dot")
        members << Zip::file("./config//run.sh", "echo from someone else\n");
    if (damage == "data in the clear")
        members << Zip::file("config/extra.sh", "echo unsigned\n", false);
    if (damage == "zero byte in a name")
        members << Zip::file(QByteArray("config/run.sh\0.bak", 18), "echo hidden\n");
    if (damage == "unicode path") {
        QByteArray field(1, char(1));
        const quint32 crc = quint32(crc32_z(0, reinterpret_cast<const Bytef *>(script.name.constData()), size_t(script.name.size())));
        field += QByteArray(4, '\0');
        ZeHandZip::put(field, 1, 4, crc);
        script.extra = Zip::extra_field(0x7075, field + "config/other.sh");
    }
    if (damage == "dos directory bit on a file")
        deb.dos_attributes = 0x10;
    if (damage == "directory with data")
        directory.data = "x";
    members = QList<Zip::Member> { directory, script, deb } + members;
    Zip::Layout layout;
    QByteArray zip = Zip::write(members, password, &layout);
    if (damage == "local header announcing 5 bytes")
        Zip::put(zip, layout.local.at(2) + Zip::local_uncompressed, 4, 5);
    if (damage == "end record counts differ")
        Zip::put(zip, layout.end + Zip::end_disk_entries, 2, quint64(members.size() - 1));
    if (damage == "bytes between members") {
        zip.insert(layout.local.at(2), "junk");
        Zip::put(zip, layout.central.at(2) + 4 + Zip::central_offset, 4, quint64(layout.local.at(2) + 4));
        Zip::put(zip, layout.end + 4 + 16, 4, Zip::get(zip, layout.end + 4 + 16, 4) + 4);
    }
    return zip;
}

// An archive as long as its end record says its central directory is (some 2 GiB), made
// sparse: only the end record is written.
bool write_huge_directory(const QString &path)
{
    const qint64 directory = 2147483642;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(directory) || !file.seek(directory))
        return false;
    QByteArray end(22, '\0');
    ZeHandZip::put(end, 0, 4, 0x06054b50);
    ZeHandZip::put(end, ZeHandZip::end_disk_entries, 2, 1);
    ZeHandZip::put(end, ZeHandZip::end_entries, 2, 1);
    ZeHandZip::put(end, 12, 4, quint64(directory));
    return file.write(end) == end.size();
}
}

Q_DECLARE_METATYPE(QList<Member>)

class TestZeArchiveExtractor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void unpacksAPatchArchiveWithItsPassword();
    void wrongPasswordLeavesTheTargetAlone();
    void unpacksFilesDirectoriesAndInnerLinks();
    void refusesMembersThatLeaveTheTarget_data();
    void refusesMembersThatLeaveTheTarget();
    void membersTakingAnothersPlaceAreRefused_data();
    void membersTakingAnothersPlaceAreRefused();
    void reportsMissingAndUnknownArchives();
    void manifestsNamingSystemFilesAreNoArchives();
    void cancelledRunWritesNothing();
    void membersInTheClearAreRefusedWithAPassword_data();
    void membersInTheClearAreRefusedWithAPassword();
    void expansionPastASaneRatioIsRefused();
    void encryptedZipsUnpackAsLibarchiveUnpacksThem_data();
    void encryptedZipsUnpackAsLibarchiveUnpacksThem();
    void otherAesVariantsUnpackAsLibarchiveUnpacksThem_data();
    void otherAesVariantsUnpackAsLibarchiveUnpacksThem();
    void damagedEncryptedZipsLeaveNothing_data();
    void damagedEncryptedZipsLeaveNothing();
    void archivesWhoseRecordsDisagreeAreRefused_data();
    void archivesWhoseRecordsDisagreeAreRefused();

private:
    QScopedPointer<QTemporaryDir> m_dir;
    QString m_target;
};

void TestZeArchiveExtractor::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The target lies one level down, so anything escaping it is seen in its parent.
    m_target = m_dir->filePath("parent/target");
    QVERIFY(QDir().mkpath(m_target));
}

void TestZeArchiveExtractor::unpacksAPatchArchiveWithItsPassword()
{
    const QString deb_a = ZePatchBuilder::make_deb(m_dir->filePath("debs"), "alpha", "1.0", "all", { "Source: pair" });
    const QString deb_b = ZePatchBuilder::make_deb(m_dir->filePath("debs"), "beta", "1.0", "all", { "Source: pair" });
    ZePatchBuilder builder;
    builder.project().passwd = "pass word";
    builder.set_barrier(true);
    builder.add_config_file("script.sh", "echo hi\n");
    QVERIFY(builder.add_package(deb_a) && builder.add_package(deb_b));
    const QString root = m_dir->filePath("patch");
    QVERIFY(builder.build(root));
    QVERIFY(QDir(m_target).mkpath("config"));
    QFile old(m_target + "/config/old.conf");
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();

    for (const QString &archive : { root + "/mimedata/pair.zedata", root + "/config.zeconfig" }) {
        ZeArchiveExtractor extractor;
        extractor.set_archive(archive, m_target);
        extractor.set_password(builder.archive_password());
        QCOMPARE(extractor.extract(), int(ZeArchiveExtractor::NoError));
    }
    QCOMPARE(tree(m_target), QStringList({ "alpha_1.0_all.deb", "beta_1.0_all.deb", "config", "config/old.conf", "config/script.sh" }));
    QCOMPARE(read_file(m_target + "/alpha_1.0_all.deb"), read_file(deb_a));
    QCOMPARE(read_file(m_target + "/config/script.sh"), QByteArray("echo hi\n"));
}

void TestZeArchiveExtractor::wrongPasswordLeavesTheTargetAlone()
{
    const QString deb = ZePatchBuilder::make_deb(m_dir->filePath("debs"), "alpha", "1.0");
    ZePatchBuilder builder;
    QVERIFY(builder.add_package(deb));
    const QString root = m_dir->filePath("patch");
    QVERIFY(builder.build(root));
    for (const QString &password : { QString("wrong"), QString() }) {
        ZeArchiveExtractor extractor;
        extractor.set_archive(root + "/mimedata/alpha.zedata", m_target);
        extractor.set_password(password);
        QCOMPARE(extractor.extract(), int(ZeArchiveExtractor::ArchiveDamaged));
        QVERIFY(!extractor.error_text().isEmpty());
        QCOMPARE(tree(m_target), QStringList());
    }
}

void TestZeArchiveExtractor::unpacksFilesDirectoriesAndInnerLinks()
{
    const QString archive = m_dir->filePath("good.tar");
    QVERIFY(write_tar(archive, {
        node("./", AE_IFDIR),
        node("bin/", AE_IFDIR),
        file("bin/tool", "#!/bin/sh\n", 04755),
        soft_link("bin/tool-link", "tool"),
        soft_link("share/doc/up", "../../bin/tool"),
        hard_link("bin/tool-hard", "bin/tool"),
    }));
    ZeArchiveExtractor extractor;
    extractor.set_archive(archive, m_target);
    QCOMPARE(extractor.extract(), int(ZeArchiveExtractor::NoError));
    QCOMPARE(tree(m_target), QStringList({ "bin", "bin/tool", "bin/tool-hard", "bin/tool-link", "share", "share/doc", "share/doc/up" }));
    struct stat status;
    QCOMPARE(stat(QFile::encodeName(m_target + "/bin/tool").constData(), &status), 0);
    QCOMPARE(int(status.st_mode & 07777), 0755);
    QCOMPARE(read_file(m_target + "/share/doc/up"), QByteArray("#!/bin/sh\n"));
    QCOMPARE(read_file(m_target + "/bin/tool-hard"), QByteArray("#!/bin/sh\n"));
}

void TestZeArchiveExtractor::refusesMembersThatLeaveTheTarget_data()
{
    QTest::addColumn<QList<Member>>("members");
    QTest::addColumn<int>("code");
    const int unsafe = ZeArchiveExtractor::UnsafeMember;
    const Member first = file("ok.txt", "fine");
    QTest::newRow("absolute path") << QList<Member> { first, file("/tmp/zeextract-evil", "x") } << unsafe;
    QTest::newRow("parent directory") << QList<Member> { first, file("../evil", "x") } << unsafe;
    QTest::newRow("climbing inside the path") << QList<Member> { first, file("a/../../evil", "x") } << unsafe;
    QTest::newRow("link to an absolute path") << QList<Member> { first, soft_link("etc", "/etc") } << unsafe;
    QTest::newRow("link climbing out") << QList<Member> { first, soft_link("sub/up", "../../..") } << unsafe;
    QTest::newRow("link climbing exactly one level too far") << QList<Member> { first, soft_link("sub/deeper/up", "../../..") }
                                                              << unsafe;
    // "d/e/b" leads back to the root; "x" beside it climbs from there.
    QTest::newRow("link climbing out through its sibling")
        << QList<Member> { first, node("d/", AE_IFDIR), node("d/e/", AE_IFDIR), soft_link("d/e/b", "../.."), soft_link("d/e/x", "b/..") }
        << unsafe;
    // Each link judged alone stays inside, but "x" climbs twice through "d/e/b", which leads
    // back to the root.
    QTest::newRow("link climbing out through an inner link")
        << QList<Member> { first, node("d/", AE_IFDIR), node("d/e/", AE_IFDIR), soft_link("d/e/b", "../.."),
                           soft_link("x", "d/e/b/d/e/b/../..") }
        << unsafe;
    QTest::newRow("hard link out") << QList<Member> { first, hard_link("hard", "../evil") } << unsafe;
    QTest::newRow("character device") << QList<Member> { first, node("null", AE_IFCHR) } << unsafe;
    QTest::newRow("fifo") << QList<Member> { first, node("pipe", AE_IFIFO) } << unsafe;
    // The link itself stays inside, but a later member would be written through it.
    QTest::newRow("file through an inner link")
        << QList<Member> { first, node("dir/", AE_IFDIR), soft_link("via", "dir"), file("via/x", "x") }
        << int(ZeArchiveExtractor::WriteFailed);
}

void TestZeArchiveExtractor::refusesMembersThatLeaveTheTarget()
{
    QFETCH(QList<Member>, members);
    QFETCH(int, code);
    const QString archive = m_dir->filePath("bad.tar");
    QVERIFY(write_tar(archive, members));
    ZeArchiveExtractor extractor;
    extractor.set_archive(archive, m_target);
    QCOMPARE(extractor.extract(), code);
    QVERIFY(!extractor.error_text().isEmpty());
    QCOMPARE(tree(m_dir->filePath("parent")), QStringList({ "target" }));
    QVERIFY(!QFileInfo::exists("/tmp/zeextract-evil"));
}

void TestZeArchiveExtractor::membersTakingAnothersPlaceAreRefused_data()
{
    QTest::addColumn<QList<Member>>("members");
    QTest::addColumn<QStringList>("unpacked");
    const Member config = file("etc/app.conf", "genuine\n");
    QTest::newRow("a directory named again") << QList<Member> { node("etc/", AE_IFDIR), config, node("etc/", AE_IFDIR) }
                                             << QStringList { "etc", "etc/app.conf" };
    QTest::newRow("a file named again") << QList<Member> { config, file("etc/app.conf", "replaced\n") } << QStringList();
    QTest::newRow("a file named again, spelt otherwise") << QList<Member> { config, file("./etc//app.conf", "replaced\n") }
                                                         << QStringList();
    QTest::newRow("a link in a file's place") << QList<Member> { config, soft_link("etc/app.conf", "other") } << QStringList();
    QTest::newRow("a directory in a file's place") << QList<Member> { config, node("etc/app.conf/", AE_IFDIR) } << QStringList();
}

// Archives without a password (the images of legacy patches) are read by libarchive: they
// are held to the same rule as the patches' own, that one name is one member.
void TestZeArchiveExtractor::membersTakingAnothersPlaceAreRefused()
{
    QFETCH(QList<Member>, members);
    QFETCH(QStringList, unpacked);
    const QString archive = m_dir->filePath("twice.tar");
    QVERIFY(write_tar(archive, members));
    ZeArchiveExtractor extractor;
    extractor.set_archive(archive, m_target);
    const int code = extractor.extract();
    if (unpacked.isEmpty())
        QVERIFY2(code == ZeArchiveExtractor::ArchiveDamaged && extractor.error_text().contains("holds two members named etc/app.conf"),
                 qPrintable(extractor.error_text()));
    else
        QVERIFY2(code == ZeArchiveExtractor::NoError, qPrintable(extractor.error_text()));
    QCOMPARE(tree(m_target), unpacked);
}

void TestZeArchiveExtractor::reportsMissingAndUnknownArchives()
{
    ZeArchiveExtractor missing;
    missing.set_archive(m_dir->filePath("none.zip"), m_target);
    QCOMPARE(missing.extract(), int(ZeArchiveExtractor::ArchiveMissing));

    QFile text(m_dir->filePath("text.zedata"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("just some words, no archive\n");
    text.close();
    ZeArchiveExtractor unknown;
    unknown.set_archive(text.fileName(), m_target);
    QCOMPARE(unknown.extract(), int(ZeArchiveExtractor::ArchiveUnreadable));
    QCOMPARE(tree(m_target), QStringList());
}

// An mtree manifest lists paths whose contents libarchive would read from this machine.
void TestZeArchiveExtractor::manifestsNamingSystemFilesAreNoArchives()
{
    QFile host(m_dir->filePath("host-secret"));
    QVERIFY(host.open(QIODevice::WriteOnly));
    host.write("machine data\n");
    host.close();
    for (const QByteArray &manifest : { QByteArray("#mtree\n./copied type=file contents=") + QFile::encodeName(host.fileName()) + '\n',
                                        QByteArray("name\nversion\n") }) {
        QFile file(m_dir->filePath("manifest.pp"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(manifest);
        file.close();
        ZeArchiveExtractor extractor;
        extractor.set_archive(file.fileName(), m_target);
        QCOMPARE(extractor.extract(), int(ZeArchiveExtractor::ArchiveUnreadable));
        QCOMPARE(tree(m_target), QStringList());
    }
}

void TestZeArchiveExtractor::cancelledRunWritesNothing()
{
    const QString archive = m_dir->filePath("good.tar");
    QVERIFY(write_tar(archive, { file("a.txt", "a") }));
    ZeArchiveExtractor extractor;
    extractor.set_archive(archive, m_target);
    extractor.cancel();
    QCOMPARE(extractor.extract(), int(ZeArchiveExtractor::Cancelled));
    QCOMPARE(tree(m_target), QStringList());
}

void TestZeArchiveExtractor::membersInTheClearAreRefusedWithAPassword_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QList<Member>>("members");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    const Member deb = file("hello_1.0_all.deb", "someone else's package");
    const int unreadable = ZeArchiveExtractor::ArchiveUnreadable;
    QTest::newRow("plain tar") << "tar" << QList<Member> { deb } << unreadable << "no zip archive";
    QTest::newRow("zip without encryption") << "zip" << QList<Member> { deb } << int(ZeArchiveExtractor::NotEncrypted)
                                            << "hello_1.0_all.deb: its data are not encrypted";
    QTest::newRow("zip with the traditional encryption") << "zipcrypt" << QList<Member> { deb } << unreadable
                                                         << "hello_1.0_all.deb: it is not encrypted with AES";
    // cpio gives the data of linked files to their last link: the first one is an empty file,
    // the second a hard link to it that carries the data.
    QTest::newRow("cpio of two links, the last carrying data")
        << "cpio" << QList<Member> { file("empty", QByteArray()), file("hello_1.0_all.deb", "someone else's package") } << unreadable
        << "no zip archive";
    // The encrypted zips of patches carry directories and empty files in the clear: they
    // hold no data.
    QTest::newRow("encrypted zip with a directory and an empty file")
        << "aes" << QList<Member> { node("config/", AE_IFDIR), file("config/empty", QByteArray()), file("config/a.conf", "a=1\n") }
        << int(ZeArchiveExtractor::NoError) << QString();
}

// Without the password nobody can add a member of their own to a patch's archive, as long as
// a member in the clear counts for nothing, and no other reader takes what the patches' own
// reader declines.
void TestZeArchiveExtractor::membersInTheClearAreRefusedWithAPassword()
{
    QFETCH(QString, format);
    QFETCH(QList<Member>, members);
    QFETCH(int, code);
    QFETCH(QString, reason);
    const QString password = "pass word";
    const QString archive = m_dir->filePath("archive.zedata");
    const char *options = format == "zip"        ? "zip:compression=store"
                          : format == "zipcrypt" ? "zip:encryption=zipcrypt"
                          : format == "aes"      ? "zip:encryption=aes256"
                                                 : nullptr;
    QVERIFY(format == "cpio" ? write_linked_cpio(archive, members)
                             : write_archive(archive, members, options, format == "aes" || format == "zipcrypt" ? password : QString()));
    ZeArchiveExtractor extractor;
    extractor.set_archive(archive, m_target);
    extractor.set_password(password);
    QCOMPARE(extractor.extract(), code);
    if (code == ZeArchiveExtractor::NoError) {
        QCOMPARE(tree(m_target), QStringList({ "config", "config/a.conf", "config/empty" }));
    } else {
        QVERIFY2(extractor.error_text().contains(reason) && extractor.error_text().contains(archive), qPrintable(extractor.error_text()));
        QCOMPARE(tree(m_target), QStringList());
    }
}

void TestZeArchiveExtractor::expansionPastASaneRatioIsRefused()
{
    // 64 MiB of zeros deflate to some 64 KiB.
    const QString archive = m_dir->filePath("bomb.zip");
    QVERIFY(write_archive(archive, { file("zeros", QByteArray(64 << 20, '\0')) }, "zip:compression=deflate"));
    QVERIFY(QFileInfo(archive).size() < (1 << 20));
    ZeArchiveExtractor extractor;
    extractor.set_archive(archive, m_target);
    QCOMPARE(extractor.extract(), int(ZeArchiveExtractor::TooLarge));
    QVERIFY2(extractor.error_text().contains("times its size"), qPrintable(extractor.error_text()));
    QCOMPARE(tree(m_dir->filePath("parent")), QStringList({ "target" }));
}

void TestZeArchiveExtractor::encryptedZipsUnpackAsLibarchiveUnpacksThem_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 40; ++seed)
        QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
}

// Whichever reader the extractor picks for them, the archives of patches (AES-128 or -256,
// stored or deflated, with zip64 records or without) unpack to the same tree as libarchive
// gives: contents, modes, times and links.
void TestZeArchiveExtractor::encryptedZipsUnpackAsLibarchiveUnpacksThem()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    QByteArray options = random.bounded(2) ? "zip:encryption=aes256" : "zip:encryption=aes128";
    options += random.bounded(2) ? ",zip:compression=store" : ",zip:compression=deflate";
    if (random.bounded(3) == 0)
        options += ",zip:zip64";
    const QList<Member> members = random_members(random);
    // Some passwords are longer than SHA-1's block, which the key derivation hashes first.
    const QString password = QString("pass wörd ").repeated(1 + int(random.bounded(10))) + QString::number(seed);
    const QString archive = m_dir->filePath("random.zedata");
    QVERIFY(write_archive(archive, members, options.constData(), password));
    const QString reference = m_dir->filePath("reference");
    QVERIFY(QDir().mkpath(reference));
    const QString failure = libarchive_extract(archive, password, reference);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    QFile opened(archive);
    QVERIFY(opened.open(QIODevice::ReadOnly));
    zemo::ZeAesZipReader::Refusal refusal;
    QString why;
    QVERIFY2(zemo::ZeAesZipReader::open(opened.handle(), opened.size(), password.toUtf8(), refusal, why), qPrintable(why));
    ZeArchiveExtractor extractor;
    extractor.set_archive(archive, m_target);
    extractor.set_password(password);
    QVERIFY2(extractor.extract() == ZeArchiveExtractor::NoError, qPrintable(extractor.error_text()));
    QCOMPARE(snapshot(m_target), snapshot(reference));
}

void TestZeArchiveExtractor::otherAesVariantsUnpackAsLibarchiveUnpacksThem_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("strength");
    QTest::addColumn<bool>("deflate");
    QTest::newRow("AE-1, 192 bits, stored") << 1 << 2 << false;
    QTest::newRow("AE-1, 192 bits, deflated") << 1 << 2 << true;
    QTest::newRow("AE-2, 128 bits, stored") << 2 << 1 << false;
    QTest::newRow("AE-2, 192 bits, deflated") << 2 << 2 << true;
    QTest::newRow("AE-2, 256 bits, deflated") << 2 << 3 << true;
}

// Zips from other writers may use the AES variants libarchive's writer never makes: 192-bit
// keys, and AE-2, whose members carry no checksum, only the authentication code.
void TestZeArchiveExtractor::otherAesVariantsUnpackAsLibarchiveUnpacksThem()
{
    QFETCH(int, version);
    QFETCH(int, strength);
    QFETCH(bool, deflate);
    const quint32 seed = quint32(version * 10 + strength + (deflate ? 100 : 0));
    QRandomGenerator random(seed);
    QList<ZeHandZip::Member> members;
    for (const int size : { 0, 17, 70000, (1 << 20) + 5 }) {
        QByteArray data(size, '\0');
        for (int at = 0; at < size; ++at)
            data[at] = random.bounded(2) ? char(random.bounded(256)) : 'a';
        ZeHandZip::Member member = ZeHandZip::file(QByteArray::number(size), data);
        member.mode = S_IFREG | (size % 2 ? 0600 : 0755);
        member.version = version;
        member.strength = strength;
        member.deflate = deflate;
        member.mtime = 1000000000 + random.bounded(700000000);
        members.append(member);
    }
    const QByteArray password = "pass wörd";
    const QString archive = m_dir->filePath("variant.zedata");
    QFile written(archive);
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write(ZeHandZip::write(members, password, nullptr, seed));
    written.close();
    const QString reference = m_dir->filePath("reference");
    QVERIFY(QDir().mkpath(reference));
    const QString failure = libarchive_extract(archive, QString::fromUtf8(password), reference);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(tree(reference).size(), members.size());

    QFile opened(archive);
    QVERIFY(opened.open(QIODevice::ReadOnly));
    zemo::ZeAesZipReader::Refusal refusal;
    QString why;
    QVERIFY2(zemo::ZeAesZipReader::open(opened.handle(), opened.size(), password, refusal, why), qPrintable(why));
    ZeArchiveExtractor extractor;
    extractor.set_archive(archive, m_target);
    extractor.set_password(QString::fromUtf8(password));
    QVERIFY2(extractor.extract() == ZeArchiveExtractor::NoError, qPrintable(extractor.error_text()));
    QCOMPARE(snapshot(m_target), snapshot(reference));
}

void TestZeArchiveExtractor::damagedEncryptedZipsLeaveNothing_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("compression");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    const int damaged = ZeArchiveExtractor::ArchiveDamaged;
    const QString wrong_code = "authentication code does not match";
    QTest::newRow("wrong password") << "password" << "store" << damaged << "password is incorrect";
    QTest::newRow("byte flipped in the data") << "data" << "store" << damaged << wrong_code;
    QTest::newRow("byte flipped in the deflated data") << "data" << "deflate" << damaged << wrong_code;
    QTest::newRow("byte flipped in the authentication code") << "code" << "store" << damaged << wrong_code;
    QTest::newRow("byte flipped in the salt") << "salt" << "store" << damaged << "password is incorrect";
    QTest::newRow("stored in the clear by its local header") << "method" << "store" << damaged << "local header differs";
    QTest::newRow("truncated") << "truncated" << "store" << damaged << "it is truncated";
    QTest::newRow("announces a byte more than it holds") << "longer" << "store" << damaged << "fewer data than it announces";
    QTest::newRow("announces a byte less than it holds") << "shorter" << "store" << damaged << "more data than it announces";
    QTest::newRow("deflates to a byte more than announced") << "shorter" << "deflate" << damaged << "more data than it announces";
    QTest::newRow("deflates to a byte less than announced") << "longer" << "deflate" << damaged << "fewer data than it announces";
    QTest::newRow("local header announcing another size") << "local size" << "store" << damaged << "local header differs";
    QTest::newRow("data reaching into the central directory") << "into directory" << "store" << damaged << "central directory";
    QTest::newRow("two members sharing their bytes") << "shared" << "store" << damaged << "shares its bytes";
    QTest::newRow("name climbing out") << "climbing" << "store" << int(ZeArchiveExtractor::UnsafeMember) << "points outside";
}

// A damaged archive of a patch fails with the code libarchive's reading gives, and the member
// read before the damage stays nowhere.
void TestZeArchiveExtractor::damagedEncryptedZipsLeaveNothing()
{
    QFETCH(QString, damage);
    QFETCH(QString, compression);
    QFETCH(int, code);
    QFETCH(QString, reason);
    QRandomGenerator random(7);
    QByteArray data(100000, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32 *>(data.data()), data.size() / 4);
    if (compression == "deflate")
        data = data.left(1000).repeated(100);
    const QString victim = damage == "climbing" ? "../hello_1.0_all.deb" : damage == "shared" ? "first_1.0_all.deb" : "hello_1.0_all.deb";
    const QString password = "pass word";
    const QString archive = m_dir->filePath("damaged.zedata");
    const QByteArray options = "zip:encryption=aes256,zip:compression=" + compression.toLatin1();
    QVERIFY(write_archive(archive, { file("first_1.0_all.deb", data), file(victim, data) }, options.constData(), password));
    QFile out(archive);
    QVERIFY(out.open(QIODevice::ReadWrite));
    QByteArray bytes = out.readAll();
    // The damaged member's local header, data, descriptor and central header.
    const int local = bytes.indexOf("PK\x03\x04", 1);
    const int data_start = local + 30 + int(quint8(bytes[local + 26]) | quint8(bytes[local + 27]) << 8)
                           + int(quint8(bytes[local + 28]) | quint8(bytes[local + 29]) << 8);
    const int central = bytes.indexOf("PK\x01\x02", bytes.indexOf("PK\x01\x02") + 1);
    QVERIFY(local > 0 && central > 0);
    const int compressed = int(quint8(bytes[central + 20]) | quint8(bytes[central + 21]) << 8 | quint8(bytes[central + 22]) << 16);
    if (damage == "data")
        bytes[data_start + 18 + compressed / 2] = char(bytes[data_start + 18 + compressed / 2] ^ 0x20);
    else if (damage == "code")
        bytes[data_start + compressed - 3] = char(bytes[data_start + compressed - 3] ^ 0x01);
    else if (damage == "salt")
        bytes[data_start + 3] = char(bytes[data_start + 3] ^ 0x01);
    else if (damage == "method")
        bytes[local + 8] = 0;
    else if (damage == "truncated")
        bytes.truncate(data_start + compressed / 2);
    for (const int offset : { local + 22, central + 24, data_start + compressed + 12 })
        if (damage == "longer" || damage == "shorter")
            add_to_field(bytes, offset, 4, damage == "longer" ? 1 : -1);
    if (damage == "local size")
        add_to_field(bytes, local + 22, 4, 1);
    if (damage == "into directory") {
        add_to_field(bytes, local + 18, 4, 40);
        add_to_field(bytes, central + 20, 4, 40);
    }
    if (damage == "shared")
        add_to_field(bytes, central + 42, 4, -local);
    QVERIFY(out.resize(0) && out.write(bytes) == bytes.size());
    out.close();

    ZeArchiveExtractor extractor;
    extractor.set_archive(archive, m_target);
    extractor.set_password(damage == "password" ? "wrong" : password);
    const int result = extractor.extract();
    QVERIFY2(result == code && extractor.error_text().contains(reason), qPrintable(QString("code %1: %2").arg(result).arg(extractor.error_text())));
    QVERIFY2(!extractor.error_text().contains("pass word"), qPrintable(extractor.error_text()));
    QCOMPARE(tree(m_dir->filePath("parent")), QStringList({ "target" }));
}

void TestZeArchiveExtractor::archivesWhoseRecordsDisagreeAreRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    const int damaged = ZeArchiveExtractor::ArchiveDamaged;
    const QString twice = "config/run.sh: the archive holds two members of this name";
    QTest::newRow("sound") << "none" << int(ZeArchiveExtractor::NoError) << QString();
    QTest::newRow("an empty file of the same name in the clear") << "empty twin in the clear" << damaged << twice;
    QTest::newRow("a link of the same name in the clear") << "link twin in the clear" << damaged << twice;
    QTest::newRow("a directory of a file's name") << "directory twin" << damaged << "hello_1.0_all.deb/: the archive holds two";
    QTest::newRow("the same place spelt otherwise") << "twin through a dot" << damaged << "./config//run.sh: the archive holds two";
    QTest::newRow("data in the clear") << "data in the clear" << int(ZeArchiveExtractor::NotEncrypted)
                                       << "config/extra.sh: its data are not encrypted";
    QTest::newRow("a name with a zero byte") << "zero byte in a name" << damaged << "its name holds a zero byte";
    QTest::newRow("a second name in a Unicode path field") << "unicode path" << damaged << "config/run.sh: it carries a second name";
    QTest::newRow("the DOS directory bit on a file") << "dos directory bit on a file" << damaged
                                                     << "hello_1.0_all.deb: its name and its attributes disagree";
    QTest::newRow("a directory with data") << "directory with data" << damaged << "config/: it is a directory that carries data";
    QTest::newRow("a local header announcing 5 bytes") << "local header announcing 5 bytes" << damaged
                                                       << "hello_1.0_all.deb: its local header differs from the central directory";
    QTest::newRow("end record counts that differ") << "end record counts differ" << damaged << "two different member counts";
    QTest::newRow("bytes between two members") << "bytes between members" << damaged
                                               << "hello_1.0_all.deb: bytes that belong to no member lie before it";
    QTest::newRow("a central directory of 2 GiB") << "huge directory" << damaged << "larger than any patch's archive needs";
}

// The patches' own reader is the only one of their archives: each of these is refused whole,
// with the archive and what is wrong named, before anything lands in the target.
void TestZeArchiveExtractor::archivesWhoseRecordsDisagreeAreRefused()
{
    QFETCH(QString, damage);
    QFETCH(int, code);
    QFETCH(QString, reason);
    const QByteArray password = "pass word";
    const QString archive = m_dir->filePath("disagreeing.zedata");
    if (damage == "huge directory") {
        QVERIFY(write_huge_directory(archive));
    } else {
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray zip = damaged_zip(damage, password);
        QCOMPARE(file.write(zip), qint64(zip.size()));
    }
    ZeArchiveExtractor extractor;
    extractor.set_archive(archive, m_target);
    extractor.set_password(QString::fromUtf8(password));
    const int result = extractor.extract();
    QVERIFY2(result == code && extractor.error_text().contains(reason), qPrintable(QString("code %1: %2").arg(result).arg(extractor.error_text())));
    if (code == ZeArchiveExtractor::NoError) {
        QCOMPARE(tree(m_target), QStringList({ "config", "config/run.sh", "hello_1.0_all.deb" }));
        return;
    }
    QVERIFY2(extractor.error_text().contains(archive), qPrintable(extractor.error_text()));
    QCOMPARE(tree(m_dir->filePath("parent")), QStringList({ "target" }));
}

QTEST_GUILESS_MAIN(TestZeArchiveExtractor)
#include "tst_zearchiveextractor.moc"
