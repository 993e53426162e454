#include "support/zehandzip.h"
#include "support/zepatchbuilder.h"
#include "support/zesandboxsystem.h"
#include "zedefine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using zesandbox::Run;
using zesandbox::entries_of;
using zesandbox::run_console;

namespace {

const QString patch_key = QStringLiteral("arch:ive key");
const QString patch_uuid = QStringLiteral("5a6b7c8d-9e0f-4a1b-8c2d-3e4f5a6b7c8d");
const QByteArray script = "echo from the author\n";

// Writes the files of the directory, named relative to it, into a zip as bsdtar does for
// the authoring program: AES-256, stored or deflated.
QString bsdtar_zip(const QString &archive, const QString &directory, const QStringList &names, const QString &password,
                   const QString &compression)
{
    QFile::remove(archive);
    QProcess bsdtar;
    bsdtar.setWorkingDirectory(directory);
    bsdtar.start("bsdtar", QStringList { "--format", "zip", "--options", "zip:encryption=aes256,zip:compression=" + compression,
                                         "--passphrase", password, "-cf", archive }
                               + names);
    if (!bsdtar.waitForFinished(120000) || bsdtar.exitStatus() != QProcess::NormalExit || bsdtar.exitCode() != 0)
        return "bsdtar failed: " + QString::fromLocal8Bit(bsdtar.readAllStandardError());
    return QString();
}

bool write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A package archive as long as its end record says its central directory is (some 2 GiB),
// sparse: only the end record holds bytes.
bool write_huge_directory(const QString &path)
{
    const qint64 directory = 2147483642;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.resize(directory) || !file.seek(directory))
        return false;
    QByteArray end(22, '\0');
    ZeHandZip::put(end, 0, 4, 0x06054b50);
    ZeHandZip::put(end, ZeHandZip::end_disk_entries, 2, 1);
    ZeHandZip::put(end, ZeHandZip::end_entries, 2, 1);
    ZeHandZip::put(end, 12, 4, quint64(directory));
    return file.write(end) == end.size();
}

}

// The archives of protected patches as they arrive, run through the built program as root in
// the throwaway root: sound ones as bsdtar writes them, damaged ones written by hand. The
// patches' own reader is the only one of their archives; what it declines is refused whole,
// and no archive, however large it claims to be, ends the program.
class TestZePilexPatchArchivesSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void extractionTakesSoundArchivesAndRefusesDamagedOnes_data();
    void extractionTakesSoundArchivesAndRefusesDamagedOnes();
    void hugeCentralDirectoryEndsTheInstallationWithAnErrorAndAReport();

private:
    // A patch of the package, with the configuration script, its archives written by bsdtar.
    QString build_patch(const QString &name, ZePatchBuilder &builder);

    QTemporaryDir m_dir;
    QString m_deb;
    QString m_source;
};

void TestZePilexPatchArchivesSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("extracts and installs patches as root: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    m_deb = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "zemo-archived", "1.0-1", "all");
    QVERIFY(!m_deb.isEmpty());
    m_source = "zemo-archived";
}

QString TestZePilexPatchArchivesSandbox::build_patch(const QString &name, ZePatchBuilder &builder)
{
    builder.project().name = "Archive fix";
    builder.project().version = "1.0";
    builder.project().uuid = QUuid(patch_uuid);
    builder.project().passwd = patch_key;
    builder.project().need_os_backup = false;
    builder.project().need_os_reboot = false;
    builder.set_barrier(true);
    builder.add_config_file("run.sh", script);
    const QString root = m_dir.filePath(name);
    if (!builder.add_package(m_deb) || !builder.build(root))
        return QString();
    const QString config_tree = m_dir.filePath(name + "-config");
    if (!QDir().mkpath(config_tree + "/config") || !write_bytes(config_tree + "/config/run.sh", script))
        return QString();
    const QString failure = bsdtar_zip(root + "/config.zeconfig", config_tree, { "config" }, builder.archive_password(), "deflate");
    const QString package_failure = bsdtar_zip(root + "/mimedata/" + m_source + ".zedata", QFileInfo(m_deb).path(),
                                               { QFileInfo(m_deb).fileName() }, builder.archive_password(), "store");
    if (!failure.isEmpty() || !package_failure.isEmpty()) {
        qWarning("%s%s", qPrintable(failure), qPrintable(package_failure));
        return QString();
    }
    return builder.write_mimeinfo(root) ? root : QString();
}

void TestZePilexPatchArchivesSandbox::extractionTakesSoundArchivesAndRefusesDamagedOnes_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("reason");
    QTest::newRow("sound, as bsdtar writes them") << "none" << QString() << QString();
    QTest::newRow("a local header announcing 5 bytes, end record counts that differ")
        << "short local header" << "zemo-archived.zedata" << "two different member counts";
    QTest::newRow("an empty clear script of the same name after the encrypted one")
        << "empty twin" << "config.zeconfig" << "config/run.sh: the archive holds two members of this name";
    QTest::newRow("a clear link of the same name after the encrypted script")
        << "link twin" << "config.zeconfig" << "config/run.sh: the archive holds two members of this name";
}

void TestZePilexPatchArchivesSandbox::extractionTakesSoundArchivesAndRefusesDamagedOnes()
{
    QFETCH(QString, damage);
    QFETCH(QString, archive);
    QFETCH(QString, reason);
    ZePatchBuilder builder;
    const QString root = build_patch("patch-" + QString(damage).replace(' ', '-'), builder);
    QVERIFY(!root.isEmpty());
    const QByteArray password = builder.archive_password().toUtf8();
    const QByteArray deb = zesandbox::file_content(m_deb);
    const QByteArray deb_name = QFileInfo(m_deb).fileName().toUtf8();
    if (damage == "short local header") {
        // The package archive is covered by the patch's digest: the damage is counted in.
        ZeHandZip::Layout layout;
        QByteArray zip = ZeHandZip::write({ ZeHandZip::file(deb_name, deb) }, password, &layout);
        ZeHandZip::put(zip, layout.local.at(0) + ZeHandZip::local_uncompressed, 4, 5);
        ZeHandZip::put(zip, layout.end + ZeHandZip::end_disk_entries, 2, 2);
        QVERIFY(write_bytes(root + "/mimedata/" + m_source + ".zedata", zip));
        QVERIFY(builder.write_mimeinfo(root));
    } else if (damage != "none") {
        // Anyone can add to the configuration archive: it lies outside the digest.
        const ZeHandZip::Member twin = damage == "empty twin" ? ZeHandZip::file("config/run.sh", QByteArray(), false)
                                                              : ZeHandZip::link("config/run.sh", "../" + deb_name);
        const QByteArray zip
            = ZeHandZip::write({ ZeHandZip::directory("config/"), ZeHandZip::file("config/run.sh", script), twin }, password);
        QVERIFY(write_bytes(root + "/config.zeconfig", zip));
    }
    const QString save = root + "-saved";
    QVERIFY(QDir().mkpath(save));

    const Run run = run_console({ "--extract-to-project", root, "--extract-key", patch_key, "--extract-savepath", save });
    if (damage == "none") {
        QVERIFY2(run.status == 0, qPrintable(run.describe()));
        const QStringList outputs = entries_of(save);
        QCOMPARE(outputs.size(), 1);
        const QString out = save + "/" + outputs.first();
        QCOMPARE(zesandbox::file_content(out + "/config/run.sh"), script);
        QCOMPARE(zesandbox::file_content(out + "/container/" + deb_name), deb);
        return;
    }
    QVERIFY2(run.status > 0 && run.err.contains("Error Occurred: ") && run.output().contains(archive) && run.output().contains(reason),
             qPrintable(run.describe()));
    QCOMPARE(entries_of(save), QStringList());
}

// The reader once allocated whatever the end record announced: 2 GiB that Qt cannot hold,
// thrown past the installation task, and the program ended on std::terminate (status 134)
// without a word or a report.
void TestZePilexPatchArchivesSandbox::hugeCentralDirectoryEndsTheInstallationWithAnErrorAndAReport()
{
    ZePatchBuilder builder;
    const QString root = build_patch("patch-huge", builder);
    QVERIFY(!root.isEmpty());
    QVERIFY(write_huge_directory(root + "/mimedata/" + m_source + ".zedata"));
    QVERIFY(builder.write_mimeinfo(root));
    QDir(zemo::ZeDefine::instance()->report_dir()).removeRecursively();

    const Run run = run_console({ "--skip-env-check", "--install", root, "--patch-key", patch_key }, { { "ZEPILEX_TEST_NOTICE_PAUSE_MSECS", "0" } });
    QVERIFY2(run.status > 0 && run.err.contains("Error Occurred: ") && run.output().contains("larger than any patch's archive needs"),
             qPrintable(run.describe()));
    const QStringList reports = entries_of(zemo::ZeDefine::instance()->report_dir());
    QVERIFY2(reports.size() == 1 && reports.first().endsWith(".html"), qPrintable(reports.join(", ") + "\n" + run.describe()));
    QVERIFY2(run.output().contains("The report has been generated and located: "), qPrintable(run.describe()));
}

QTEST_GUILESS_MAIN(TestZePilexPatchArchivesSandbox)
#include "tst_zepilexpatcharchives_sandbox.moc"
