#include "support/zelegacypatchtree.h"
#include "support/zepatchbuilder.h"
#include "support/zesmalltemporarydirectory.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

Q_DECLARE_METATYPE(ZeLegacyPatchTree::Form)

// The console commands end to end: the built program run as root inside the throwaway root
// (it reads /etc/.patchinfo), and as an unprivileged user.
class TestZePilexNoGuiSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void nonRootIsRefusedBeforeAnything_data();
    void nonRootIsRefusedBeforeAnything();
    void infoPrintsThePatch_data();
    void infoPrintsThePatch();
    void infoOfAPatchThatCannotBeLoaded();
    void legacyPatchThatDoesNotFitIsOneError_data();
    void legacyPatchThatDoesNotFitIsOneError();
    void infoWinsOverInstall();
    void patchKeyWithAColonUnlocks();
    void historyListsBothProgramsRecords();
    void historyWithoutAFileIsEmpty();
    void onlyTheChineseLocaleIsTranslated_data();
    void onlyTheChineseLocaleIsTranslated();

private:
    struct Run
    {
        int status = -1;
        QString out;
        QString err;
    };
    Run run(const QStringList &arguments, const QStringList &runas = QStringList(), const QString &lang = "C.UTF-8") const;
    QString build_patch(const QString &name, const QString &key, ZePatchBuilder *used = nullptr);

    QTemporaryDir m_dir;
    QString m_program;
    QString m_hello;
};

void TestZePilexNoGuiSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("writes /etc/.patchinfo as root: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    // A copy any user can run, whatever the modes of the build directory's parents.
    QVERIFY(QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                    | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                                    | QFileDevice::ExeGroup));
    m_program = m_dir.filePath("zepilex");
    QVERIFY(QFile::copy(QStringLiteral(ZEPILEX_BINARY), m_program));
    QCOMPARE(chmod(QFile::encodeName(m_program).constData(), 0755), 0);
    m_hello = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "hello", "1.0-1", "all");
    QVERIFY(!m_hello.isEmpty());
}

void TestZePilexNoGuiSandbox::init()
{
    QFile::remove("/etc/.patchinfo");
}

TestZePilexNoGuiSandbox::Run TestZePilexNoGuiSandbox::run(const QStringList &arguments, const QStringList &runas,
                                                          const QString &lang) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LANG", lang);
    environment.remove("LC_ALL");
    environment.remove("LANGUAGE");
    process.setProcessEnvironment(environment);
    if (runas.isEmpty())
        process.start(m_program, arguments);
    else
        process.start("setpriv", runas + QStringList { "--", m_program } + arguments);
    Run result;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString TestZePilexNoGuiSandbox::build_patch(const QString &name, const QString &key, ZePatchBuilder *used)
{
    ZePatchBuilder builder;
    builder.project().name = "Kernel fix";
    builder.project().version = "5.10.2";
    builder.project().whatsnew = "Closes a hole.\nSecond line.";
    builder.project().arch = zemo::ZeMetaType::AT_Arm64;
    builder.project().datetime = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
    builder.project().uuid = QUuid("{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}");
    builder.project().passwd = key;
    builder.add_package(m_hello);
    const QString root = m_dir.filePath(name);
    QString error;
    if (!builder.build(root, &error))
        qWarning("%s", qPrintable(error));
    if (used)
        *used = builder;
    return root;
}

void TestZePilexNoGuiSandbox::nonRootIsRefusedBeforeAnything_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("lang");
    QTest::newRow("history") << QStringList { "--nogui", "--history" } << "C.UTF-8";
    QTest::newRow("info and install") << QStringList { "--nogui", "--info", "/nonexistent", "--install", "/nonexistent" } << "C.UTF-8";
    QTest::newRow("nothing else") << QStringList { "--nogui" } << "C.UTF-8";
    QTest::newRow("Chinese locale") << QStringList { "--nogui", "--history" } << "zh_CN.UTF-8";
}

void TestZePilexNoGuiSandbox::nonRootIsRefusedBeforeAnything()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, lang);
    const QStringList as_nobody { "--reuid=nobody", "--regid=nogroup", "--clear-groups" };
    const Run result = run(arguments, as_nobody, lang);
    QCOMPARE(result.status, 1);
    QCOMPARE(result.err, QString("Requested action requires superuser privileges.\n"));
    QCOMPARE(result.out, QString());
}

void TestZePilexNoGuiSandbox::infoPrintsThePatch_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("encrypted");
    QTest::newRow("open patch") << QString() << "no";
    QTest::newRow("protected patch without its key") << "k:ey" << "yes";
}

void TestZePilexNoGuiSandbox::infoPrintsThePatch()
{
    QFETCH(QString, key);
    QFETCH(QString, encrypted);
    const QString root = build_patch(QTest::currentDataTag(), key);
    const Run result = run({ "--nogui", "--info", root });
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QString("-\n"
                                 "Name: Kernel fix\n"
                                 "Version: 5.10.2\n"
                                 "Uuid: 0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0\n"
                                 "Publish Time: 2026-03-04 05:06:07.089\n"
                                 "Arch: arm64\n"
                                 "Type: Self-Decompressing Component Set (*.run)\n"
                                 "Encrypted: %1\n"
                                 "Description: Closes a hole.\nSecond line.\n"
                                 "-\n").arg(encrypted));
}

void TestZePilexNoGuiSandbox::infoOfAPatchThatCannotBeLoaded()
{
    const Run missing = run({ "--nogui", "--info", m_dir.filePath("nothing-here") });
    QCOMPARE(missing.status, 1);
    QCOMPARE(missing.out, QString());
    // One cause, one error: the command's step adds nothing of a patch that is not there.
    QCOMPARE(missing.err, QString("Error Occurred: Unknown file types.\n"));

    // An altered archive leaves the patch locked: its free data is still shown.
    const QString root = build_patch("altered", QString());
    QFile archive(root + "/mimedata/hello.zedata");
    QVERIFY(archive.open(QIODevice::Append));
    archive.write("x");
    archive.close();
    const Run altered = run({ "--nogui", "--info", root });
    QCOMPARE(altered.status, 0);
    QVERIFY2(altered.out.contains("\nEncrypted: yes\n"), qPrintable(altered.out));
}

// A legacy patch that does not fit into the temporary directory: the one line says so and
// names the directory, whichever command loaded it.
void TestZePilexNoGuiSandbox::legacyPatchThatDoesNotFitIsOneError_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<ZeLegacyPatchTree::Form>("form");
    QTest::newRow("info of an archive") << "--info" << ZeLegacyPatchTree::Archive;
    QTest::newRow("installation of an archive") << "--install" << ZeLegacyPatchTree::Archive;
    QTest::newRow("installation of a declaration beside its tree") << "--install" << ZeLegacyPatchTree::Declaration;
}

void TestZePilexNoGuiSandbox::legacyPatchThatDoesNotFitIsOneError()
{
    QFETCH(QString, command);
    QFETCH(ZeLegacyPatchTree::Form, form);
    const QString file = ZeLegacyPatchTree::make_bulky(m_dir.filePath(QTest::currentDataTag()), form, 4);
    QVERIFY(!file.isEmpty());
    const ZeSmallTemporaryDirectory small(m_dir.filePath("small-tmp"), "2m");
    QVERIFY(small.is_mounted());

    const Run result = run({ "--nogui", command, file });
    QCOMPARE(result.status, 1);
    QVERIFY2(result.err.startsWith("Error Occurred: ") && result.err.count('\n') == 1 && result.err.endsWith('\n'), qPrintable(result.err));
    QVERIFY2(result.err.contains("the free space of " + small.path()), qPrintable(result.err));
}

void TestZePilexNoGuiSandbox::infoWinsOverInstall()
{
    const QString root = build_patch("both", QString());
    const Run result = run({ "--nogui", "--install", root, "--info", root });
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QString());
    QVERIFY(result.out.startsWith("-\nName: Kernel fix\n"));
}

// The loading task's log, printed with --debug, tells whether the key opened the patch.
void TestZePilexNoGuiSandbox::patchKeyWithAColonUnlocks()
{
    const QString root = build_patch("colon-key", "k:ey one");
    const Run right = run({ "--nogui", "--debug", "--install", root, "--patch-key", "k:ey one" });
    QVERIFY2(right.out.contains("Zemo MimeInfo Data Load Complete.\n"), qPrintable(right.out));
    QVERIFY(!right.out.contains("k:ey") && !right.err.contains("k:ey"));

    const Run wrong = run({ "--nogui", "--debug", "--install", root, "--patch-key", "k ey one" });
    QVERIFY2(wrong.out.contains("Failed to open target file.\n"), qPrintable(wrong.out));
    QVERIFY(!wrong.out.contains("Zemo MimeInfo Data Load Complete."));
}

void TestZePilexNoGuiSandbox::historyListsBothProgramsRecords()
{
    QFile file("/etc/.patchinfo");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("name=Kernel fix\n"
               "version=5.10.2\n"
               "uuid=0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0\n"
               "type=BAT_SecurityFixPatch\n"
               "format=Self-Decompressing Component Set (*.run)\n"
               "size=1.5 MB\n"
               "publishdatetime=2026-03-04 05:06:07\n"
               "installdatetime=2026-03-05 08:00:00\n"
               "backupsavepath=/backup/zemo-snapshots/x\n"
               "logsavepath=\n"
               "reportsavepath=/var/cache/zemo/report/x.html\n"
               "whatsnew=Closes a hole.\n"
               " Second line.\n"
               " .\n"
               " Third.\n"
               "\n"
               "[update]\n"
               "patch=old-fix\n"
               "md5sum=0123\n"
               "version=0.9\n"
               "datetime=2020-01-01\n"
               "modules=a b\n"
               "failed=\n"
               "whatsnew=Older fix\n");
    file.close();

    const Run result = run({ "--nogui", "--history" });
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, QString("Name: Kernel fix\n"
                                 "Version: 5.10.2\n"
                                 "UUID: 0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0\n"
                                 "Type: BAT_SecurityFixPatch\n"
                                 "Format: Self-Decompressing Component Set (*.run)\n"
                                 "Size: 1.5 MB\n"
                                 "Backup Save Path: /backup/zemo-snapshots/x\n"
                                 "Log Save Path: \n"
                                 "Report Save Path: /var/cache/zemo/report/x.html\n"
                                 "Publish Datetime: 2026-03-04 05:06:07\n"
                                 "Install Datetime: 2026-03-05 08:00:00\n"
                                 "Last Error: --\n"
                                 "What's New: Closes a hole.\nSecond line.\n\nThird.\n"
                                 "-\n"
                                 "Name: --\n"
                                 "Version: 0.9\n"
                                 "UUID: --\n"
                                 "Type: BAT_SecurityFixPatch\n"
                                 "Format: --\n"
                                 "Size: --\n"
                                 "Backup Save Path: --\n"
                                 "Log Save Path: --\n"
                                 "Report Save Path: --\n"
                                 "Publish Datetime: --\n"
                                 "Install Datetime: --\n"
                                 "Last Error: --\n"
                                 "What's New: Older fix\n"));
}

void TestZePilexNoGuiSandbox::historyWithoutAFileIsEmpty()
{
    const Run result = run({ "--nogui", "--history" });
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, QString("History of updates is empty.\n"));
}

void TestZePilexNoGuiSandbox::onlyTheChineseLocaleIsTranslated_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("missing");
    QTest::newRow("Chinese") << "zh_CN.UTF-8" << "更新历史为空。\n" << "Error Occurred: 未知的文件类型。\n";
    QTest::newRow("French") << "fr_FR.UTF-8" << "History of updates is empty.\n" << "Error Occurred: Unknown file types.\n";
}

void TestZePilexNoGuiSandbox::onlyTheChineseLocaleIsTranslated()
{
    QFETCH(QString, lang);
    QFETCH(QString, history);
    QFETCH(QString, missing);
    QCOMPARE(run({ "--nogui", "--history" }, {}, lang).out, history);
    QCOMPARE(run({ "--nogui", "--info", "/nonexistent" }, {}, lang).err, missing);
}

QTEST_GUILESS_MAIN(TestZePilexNoGuiSandbox)
#include "tst_zepilexnogui_sandbox.moc"
