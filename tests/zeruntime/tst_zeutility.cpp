#include "support/zesyncrecorder.h"
#include "zedefine.h"
#include "zeutility.h"

#include <QCommandLineParser>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace zemo;

class TestZeUtility : public QObject
{
    Q_OBJECT

private slots:
    void uuidTexts_data();
    void uuidTexts();
    void optionValueDecodesColonsOnlyForTheWorkingDirectory_data();
    void optionValueDecodesColonsOnlyForTheWorkingDirectory();
    void processorArchitectureOfThisMachine();
    void processorArchitectureFallsBackFromUnknown_data();
    void processorArchitectureFallsBackFromUnknown();
    void commandExistsNeverRunsTheName_data();
    void commandExistsNeverRunsTheName();
    void protectedPaths_data();
    void protectedPaths();
    void protectedPathsThroughLinks();
    void bareFileNamesStayOneEntryAndReadAsThemselves_data();
    void bareFileNamesStayOneEntryAndReadAsThemselves();
    void treeFilesAreRegularFilesOnly();
    void processThatEndedIsGoneBeforeItIsReaped();
    void forceRemovePathOfMissingPathSucceeds();
    void forceRemovePathRemovesTree();
    void forceClearDirectoryKeepsDotEntries();
    void plainTooltipShowsMarkupAsText_data();
    void plainTooltipShowsMarkupAsText();
    void writeFileAtomically();
    void writeFileAtomicallyKeepsPermissions();
    void writeFileAtomicallyFailsOnBadTarget();
    void writeFileAtomicallySyncsTheDirectoryItLandsIn_data();
    void writeFileAtomicallySyncsTheDirectoryItLandsIn();
    void sandboxRunLeavesHostOptUntouched();
    void iniTextChangesOnlyTheGivenKeys_data();
    void iniTextChangesOnlyTheGivenKeys();
    void iniValuesReadBackUnchanged_data();
    void iniValuesReadBackUnchanged();
    void directoryHasEntries_data();
    void directoryHasEntries();
    void fullFileSystemIsTheOneTheFailureNames_data();
    void fullFileSystemIsTheOneTheFailureNames();

private:
    // Holds the fake uname that leads PATH while a case runs.
    QTemporaryDir m_fakeTools;
};

void TestZeUtility::uuidTexts_data()
{
    QTest::addColumn<QUuid>("uuid");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex");
    QTest::newRow("null") << QUuid() << "00000000-0000-0000-0000-000000000000" << QString(32, QLatin1Char('0'));
    QTest::newRow("upper-case input") << QUuid(QStringLiteral("{67C8770B-44F1-410A-AB9A-F9B5446F13EE}"))
                                      << "67c8770b-44f1-410a-ab9a-f9b5446f13ee" << "67c8770b44f1410aab9af9b5446f13ee";
}

void TestZeUtility::uuidTexts()
{
    QFETCH(QUuid, uuid);
    QFETCH(QString, text);
    QCOMPARE(uuid_text(uuid), text);
    QFETCH(QString, hex);
    QCOMPARE(uuid_hex(uuid), hex);
}

void TestZeUtility::optionValueDecodesColonsOnlyForTheWorkingDirectory_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("value");
    QTest::newRow("working directory") << QStringList { "--curpath=a:b::c" } << "curpath" << "a b  c";
    QTest::newRow("patch key kept exactly") << QStringList { "--patch-key", "a:b::c" } << "patch-key" << "a:b::c";
    QTest::newRow("last of repeated") << QStringList { "--patch-key=x", "--patch-key=y:z" } << "patch-key" << "y:z";
    QTest::newRow("absent") << QStringList { "--patch-key=x" } << "curpath" << "";
}

void TestZeUtility::optionValueDecodesColonsOnlyForTheWorkingDirectory()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, option);
    const QCommandLineOption curpath(working_directory_option_name(), QString(), QStringLiteral("dir"));
    const QCommandLineOption patch_key(QStringLiteral("patch-key"), QString(), QStringLiteral("key"));
    QCommandLineParser parser;
    parser.addOptions({ curpath, patch_key });
    QVERIFY(parser.parse(QStringList { "zepilex" } + arguments));
    QFETCH(QString, value);
    QCOMPARE(option_value(parser, option == "curpath" ? curpath : patch_key), value);
}

void TestZeUtility::processorArchitectureOfThisMachine()
{
    QProcess dpkg;
    dpkg.start("dpkg", { "--print-architecture" });
    QVERIFY(dpkg.waitForFinished());
    if (dpkg.readAllStandardOutput().trimmed() != "amd64")
        QSKIP("this check knows only amd64 machines");
    QCOMPARE(ZeDefine::instance()->arch_type_from_string(processor_architecture()), ZeMetaType::AT_Amd64);
}

void TestZeUtility::processorArchitectureFallsBackFromUnknown_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");
    QTest::newRow("processor known") << "[ \"$1\" = -p ] && echo ' sw_64 '; [ \"$1\" = -m ] && echo bad; exit 0" << "sw_64";
    QTest::newRow("unknown falls back to machine") << "[ \"$1\" = -p ] && echo unknown; [ \"$1\" = -m ] && echo aarch64; exit 0" << "aarch64";
    QTest::newRow("failure gives empty") << "echo x86_64; exit 1" << "";
}

void TestZeUtility::processorArchitectureFallsBackFromUnknown()
{
    QFETCH(QString, script);
    QVERIFY(m_fakeTools.isValid());
    const QString uname = m_fakeTools.filePath("uname");
    QFile file(uname);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(("#!/bin/sh\n" + script + "\n").toUtf8());
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(m_fakeTools.path()) + ':' + path);
    const QString architecture = processor_architecture();
    qputenv("PATH", path);
    QFETCH(QString, expected);
    QCOMPARE(architecture, expected);
}

void TestZeUtility::commandExistsNeverRunsTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("program") << "ls" << true;
    QTest::newRow("builtin") << "cd" << true;
    QTest::newRow("missing") << "zepilex-no-such-program" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("command list") << "x; touch PWNED" << false;
    QTest::newRow("substitution") << "$(touch PWNED)" << false;
    QTest::newRow("option-like") << "-p" << false;
}

void TestZeUtility::commandExistsNeverRunsTheName()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    name.replace("PWNED", dir.filePath("PWNED"));
    QFETCH(bool, exists);
    QCOMPARE(command_exists(name), exists);
    QVERIFY(!QFile::exists(dir.filePath("PWNED")));
}

void TestZeUtility::protectedPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("refused");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("root") << "/" << true;
    QTest::newRow("doubled root") << "//" << true;
    QTest::newRow("usr") << "/usr" << true;
    QTest::newRow("usr with slash") << "/usr/" << true;
    QTest::newRow("opt through dots") << "/opt/x/.." << true;
    QTest::newRow("root through dots") << "/home/u/../.." << true;
    QTest::newRow("var lib") << "/var/lib" << true;
    QTest::newRow("tmp") << "/tmp" << true;
    QTest::newRow("etc") << "/etc" << true;
    QTest::newRow("backup partition") << "/backup" << true;
    QTest::newRow("data root") << "/data/" << true;
    QTest::newRow("a snapshot on the backup partition") << "/backup/zemo-snapshots/{0f}" << false;
    QTest::newRow("a package's directory") << "/usr/share/zaredaver" << false;
    QTest::newRow("patch cache") << "/var/cache/zemo/cache/0f" << false;
    QTest::newRow("self-extractor") << "/tmp/selfgzA1b2" << false;
}

void TestZeUtility::protectedPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, refused);
    QCOMPARE(is_protected_path(path), refused);
}

void TestZeUtility::protectedPathsThroughLinks()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::link("/", dir.filePath("to-root")));
    QVERIFY(QFile::link("/usr/bin", dir.filePath("to-bin")));
    QVERIFY(is_protected_path(dir.filePath("to-root/usr")));
    QVERIFY(is_protected_path(dir.filePath("to-root/srv/")));
    QVERIFY(is_protected_path(dir.filePath("to-bin/..")));
    // rm removes a link given as the last component, never what it points to.
    QVERIFY(!is_protected_path(dir.filePath("to-root")));
}

void TestZeUtility::bareFileNamesStayOneEntryAndReadAsThemselves_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bare");
    QTest::addColumn<QString>("made_bare"); // bare_file_name() of the name
    QTest::newRow("package file") << "hello_1.0-1_amd64.deb" << true << "hello_1.0-1_amd64.deb";
    QTest::newRow("two dots inside") << "hello_1..2_all.deb" << true << "hello_1..2_all.deb";
    QTest::newRow("hidden name") << ".hidden" << true << ".hidden";
    QTest::newRow("blank and non-ASCII") << "Patch ü 1" << true << "Patch ü 1";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("dot") << "." << false << ".";
    QTest::newRow("dot dot") << ".." << false << "..";
    QTest::newRow("parent path") << "../evil" << false << ".._evil";
    QTest::newRow("slash inside") << "sub/evil.deb" << false << "sub_evil.deb";
    QTest::newRow("NUL inside") << QString::fromUtf8("evil\0.deb", 9) << false << "evil_.deb";
    QTest::newRow("line break") << "evil\n.deb" << false << "evil_.deb";
    QTest::newRow("terminal escape") << "evil\x1b[2J.deb" << false << "evil_[2J.deb";
    QTest::newRow("delete character") << "evil\x7f.deb" << false << "evil_.deb";
}

void TestZeUtility::bareFileNamesStayOneEntryAndReadAsThemselves()
{
    QFETCH(QString, name);
    QFETCH(bool, bare);
    QFETCH(QString, made_bare);
    QCOMPARE(is_bare_file_name(name), bare);
    QCOMPARE(bare_file_name(name), made_bare);
}

void TestZeUtility::treeFilesAreRegularFilesOnly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(write_file_atomically(dir.filePath("file"), "x"));
    QVERIFY(QDir().mkpath(dir.filePath("directory")));
    QVERIFY(QFile::link(dir.filePath("file"), dir.filePath("link")));
    QVERIFY(is_tree_file(dir.filePath("file")));
    QVERIFY(!is_tree_file(dir.filePath("directory")));
    QVERIFY(!is_tree_file(dir.filePath("link")));
    QVERIFY(!is_tree_file(dir.filePath("missing")));
}

// A killed installer stays a zombie until its parent reaps it, which the first process of a
// container may never do: ended, it holds nothing, and its work counts as interrupted.
void TestZeUtility::processThatEndedIsGoneBeforeItIsReaped()
{
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    const quint64 started = process_start_time(child);
    QCOMPARE(::kill(child, SIGKILL), 0);
    siginfo_t info {};
    // Waits for its end and leaves it unreaped.
    QCOMPARE(::waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT), 0);
    QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
    const bool zombie = stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ");
    const quint64 ended = process_start_time(child);
    ::waitpid(child, nullptr, 0);

    QVERIFY(started != 0);
    QVERIFY2(zombie, "the child was reaped before it could be looked at");
    QCOMPARE(ended, quint64(0));
    QCOMPARE(process_start_time(::getpid()) != 0, true);
}

void TestZeUtility::forceRemovePathOfMissingPathSucceeds()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(force_remove_path(dir.filePath("missing/deeper")));
}

void TestZeUtility::forceRemovePathRemovesTree()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString tree = dir.filePath("-tree with blanks");
    QVERIFY(QDir().mkpath(tree + "/a/b"));
    QVERIFY(write_file_atomically(tree + "/a/b/f", "x"));
    QVERIFY(QFile::link("/usr", tree + "/a/usr"));
    QVERIFY(force_remove_path(tree));
    QVERIFY(!QFileInfo::exists(tree));
    QVERIFY(QFileInfo::exists("/usr/bin"));
}

void TestZeUtility::forceClearDirectoryKeepsDotEntries()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath("a/sub")));
    QVERIFY(write_file_atomically(dir.filePath("b"), "b"));
    QVERIFY(write_file_atomically(dir.filePath(".hidden"), "h"));
    QVERIFY(QFile::link(dir.filePath("gone"), dir.filePath("dangling")));
    QVERIFY(force_clear_directory(dir.path()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList { ".hidden" });
    QVERIFY(force_clear_directory(dir.path()));
}

void TestZeUtility::plainTooltipShowsMarkupAsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "Core update 1.0";
    QTest::newRow("less-than inside") << "a < b & c";
    QTest::newRow("markup") << "<b>Kernel</b> fix";
    QTest::newRow("image") << "<img src=\"/etc/shadow\">";
}

void TestZeUtility::plainTooltipShowsMarkupAsText()
{
    QFETCH(QString, text);
    const QString tip = plain_tooltip(text);
    if (!Qt::mightBeRichText(text)) {
        QCOMPARE(tip, text);
        return;
    }
    // Qt shows the tip as rich text; rendered, it reads exactly as the text.
    QVERIFY(Qt::mightBeRichText(tip));
    QTextDocument document;
    document.setHtml(tip);
    QCOMPARE(document.toPlainText(), text);
}

void TestZeUtility::writeFileAtomically()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("history");
    QVERIFY(write_file_atomically(path, "first\n"));
    QVERIFY(write_file_atomically(path, "second\n"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("second\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "history" });
}

void TestZeUtility::writeFileAtomicallyKeepsPermissions()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("conf");
    QVERIFY(write_file_atomically(path, "a"));
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, mode));
    QVERIFY(write_file_atomically(path, "b"));
    QCOMPARE(QFile::permissions(path) & 0x7077, mode);
}

void TestZeUtility::writeFileAtomicallyFailsOnBadTarget()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(!write_file_atomically(dir.filePath("missing/file"), "x"));
    QVERIFY(QDir().mkpath(dir.filePath("a-directory")));
    QVERIFY(!write_file_atomically(dir.filePath("a-directory"), "x"));
    QVERIFY(QFileInfo(dir.filePath("a-directory")).isDir());
}

void TestZeUtility::writeFileAtomicallySyncsTheDirectoryItLandsIn_data()
{
    QTest::addColumn<QString>("preparing");
    QTest::addColumn<QString>("lands_in");
    QTest::newRow("new file") << QString() << ".";
    QTest::newRow("file replaced") << "echo old > written" << ".";
    // The replacement lands beside the link's target.
    QTest::newRow("link to a file elsewhere") << "mkdir elsewhere && echo old > elsewhere/target && ln -s elsewhere/target written"
                                              << "elsewhere";
}

// The record written counts once it returns: a power cut may take back no name of it, and the
// name is in the directory. A directory that cannot be synced fails the write.
void TestZeUtility::writeFileAtomicallySyncsTheDirectoryItLandsIn()
{
    QFETCH(QString, preparing);
    QFETCH(QString, lands_in);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    shell.start("sh", {"-c", preparing});
    QVERIFY(shell.waitForFinished() && shell.exitCode() == 0);
    const QString path = dir.filePath("written");
    const QString directory = QDir::cleanPath(dir.filePath(lands_in));

    ZeSyncRecorder syncs;
    QVERIFY(write_file_atomically(path, "new\n"));
    QVERIFY2(syncs.synced(directory), qPrintable(directory + " was not synced"));
    syncs.fail_directories();
    QVERIFY(!write_file_atomically(path, "newer\n"));
}

// The throwaway root must keep the host's /opt as it was, whatever the test inside wrote.
void TestZeUtility::sandboxRunLeavesHostOptUntouched()
{
    const QString sandboxTest = QStringLiteral(ZE_TEST_BUILD_DIR "/tst_zeutility_sandbox");
    QVERIFY2(QFileInfo(sandboxTest).isExecutable(), qPrintable(sandboxTest));
    const QStringList before = QDir("/opt").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    QProcess sandbox;
    sandbox.setProcessChannelMode(QProcess::MergedChannels);
    sandbox.start(QStringLiteral(ZE_SANDBOX_SCRIPT), { QStringLiteral(ZE_TEST_BUILD_DIR), sandboxTest, "removesImmutableTreeInOpt" });
    QVERIFY(sandbox.waitForFinished(120000));
    QVERIFY2(sandbox.exitStatus() == QProcess::NormalExit && sandbox.exitCode() == 0, sandbox.readAll().constData());

    const QString leftInside = QStringLiteral("/opt/zepilex-sandbox-left-behind");
    const bool leaked = QFileInfo::exists(leftInside);
    if (leaked)
        QFile::remove(leftInside);
    QVERIFY(!leaked);
    QCOMPARE(QDir("/opt").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), before);
}

void TestZeUtility::iniTextChangesOnlyTheGivenKeys_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray others = "# comment; kept\n[VENDOR]\nname = Dravi, \"pro\" ; x\ncity=北京\n";
    QTest::newRow("key replaced in place") << others + "[SYSTEM]\nbuild = 1\nx=y\n" << "build" << "2"
                                           << others + "[SYSTEM]\nbuild=2\nx=y\n";
    QTest::newRow("key added at the group's end") << others + "[SYSTEM]\nx=y\n\n[LAST]\nbuild=9\n" << "build" << "2"
                                                  << others + "[SYSTEM]\nx=y\nbuild=2\n\n[LAST]\nbuild=9\n";
    QTest::newRow("group added at the end") << others << "build" << "2.0" << others + "[SYSTEM]\nbuild=2.0\n";
    QTest::newRow("file without a last line break") << QByteArray("[A]\nk=v") << "build" << "2"
                                                    << QByteArray("[A]\nk=v\n[SYSTEM]\nbuild=2\n");
    QTest::newRow("empty file") << QByteArray() << "build" << "2" << QByteArray("[SYSTEM]\nbuild=2\n");
    QTest::newRow("carriage returns kept") << QByteArray("[SYSTEM]\r\nbuild=1\r\nz=1\r\n") << "build" << "2"
                                           << QByteArray("[SYSTEM]\r\nbuild=2\r\nz=1\r\n");
    QTest::newRow("commented key untouched") << QByteArray("[SYSTEM]\n;build=0\n") << "build" << "2"
                                             << QByteArray("[SYSTEM]\n;build=0\nbuild=2\n");
    QTest::newRow("line break in a value") << QByteArray("[SYSTEM]\n") << "build" << "2\n[EVIL]\nx=1"
                                           << QByteArray("[SYSTEM]\nbuild=\"2\\n[EVIL]\\nx=1\"\n");
    QTest::newRow("key that is no key left out") << QByteArray("[SYSTEM]\nbuild=1\n") << "a=b" << "2"
                                                 << QByteArray("[SYSTEM]\nbuild=1\n");
}

void TestZeUtility::iniTextChangesOnlyTheGivenKeys()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, expected);
    QStringList skipped;
    QCOMPARE(ini_text_with_values(content, "SYSTEM", {{key, value}}, &skipped), expected);
    QCOMPARE(skipped.isEmpty(), key != "a=b");
}

// The system's readers take the version file with QSettings: whatever the patch sets must come
// back from it as it was given, and the file's other keys as they were.
void TestZeUtility::iniValuesReadBackUnchanged_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "2.0-1";
    QTest::newRow("empty") << "";
    QTest::newRow("comma") << "1.0,2";
    QTest::newRow("semicolon") << "x;y";
    QTest::newRow("equals sign") << "a=b";
    QTest::newRow("hash") << "#1 build";
    QTest::newRow("backslashes") << "C:\\path\\n\\";
    QTest::newRow("quotes") << "say \"hi\" 'there'";
    QTest::newRow("leading and trailing blanks") << "  padded  ";
    QTest::newRow("tab and line breaks") << "\tone\ntwo\r\nthree\r";
    QTest::newRow("accent followed by hex digits") << QString::fromUtf8("\xc3\xa9" "cafe");
    QTest::newRow("Chinese") << QString::fromUtf8("\xe4\xba\x8c\xe5\x8f\xb7");
    QTest::newRow("outside the basic plane") << QString::fromUtf16(u"\U0001F600");
    QTest::newRow("control and NUL") << QString::fromUtf16(u"a\x01" "b\0" "7", 5);
    QTest::newRow("typed value marker") << "@Invalid()";
    QTest::newRow("group header") << "[OTHER]";
}

void TestZeUtility::iniValuesReadBackUnchanged()
{
    QFETCH(QString, value);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("version.conf");
    const QByteArray content = "[VENDOR]\nname=Dravi\n[SYSTEM]\nbuild=1\nother=kept\n";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray written = ini_text_with_values(content, "SYSTEM", {{"build", value}, {"added", value}});
    QVERIFY(file.write(written) == written.size());
    file.close();

    QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(settings.status(), QSettings::NoError);
    for (const QString &key : {QStringLiteral("SYSTEM/build"), QStringLiteral("SYSTEM/added")}) {
        const QVariant read = settings.value(key);
        QVERIFY2(read.userType() == QMetaType::QString, qPrintable(written));
        QCOMPARE(read.toString(), value);
    }
    QCOMPARE(settings.value("SYSTEM/other").toString(), QString("kept"));
    QCOMPARE(settings.value("VENDOR/name").toString(), QString("Dravi"));
    QCOMPARE(settings.allKeys().size(), 4);
}

void TestZeUtility::directoryHasEntries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("counted");
    QTest::addColumn<bool>("visibleOnly");
    QTest::newRow("missing") << "missing" << false << false;
    QTest::newRow("a file") << "file" << false << false;
    QTest::newRow("empty directory") << "empty" << false << false;
    QTest::newRow("only a hidden file") << "hidden" << true << false;
    QTest::newRow("only a dangling link") << "dangling" << true << true;
    QTest::newRow("an empty subdirectory") << "nested" << true << true;
}

void TestZeUtility::directoryHasEntries()
{
    QFETCH(QString, name);
    QFETCH(bool, counted);
    QFETCH(bool, visibleOnly);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("empty")) && root.mkpath(QStringLiteral("hidden")) && root.mkpath(QStringLiteral("dangling"))
            && root.mkpath(QStringLiteral("nested/sub")));
    QFile file(root.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    file.close();
    QVERIFY(QFile::copy(file.fileName(), root.filePath(QStringLiteral("hidden/.only"))));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("gone")), root.filePath(QStringLiteral("dangling/link"))));

    const QString path = root.filePath(name);
    QCOMPARE(directory_has_entries(path), counted);
    QCOMPARE(directory_has_entries(path, HiddenEntries::Ignore), visibleOnly);
}

// dpkg's and the coreutils' lines for a write that found no room, among others: the file
// system named is the one holding the path, as stat(1) finds its mount point.
void TestZeUtility::fullFileSystemIsTheOneTheFailureNames_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("holding");
    QTest::newRow("dpkg's database") << QByteArray("dpkg: unrecoverable fatal error, aborting:\n"
                                                   " unable to fill /proc/self/updates/tmp.i with padding: No space left on device\n")
                                     << "/proc/self";
    QTest::newRow("a package's file, quoted")
        << QByteArray("dpkg: error processing archive /cache/zt_2:1.0_all.deb (--unpack):\n unable to create "
                      "'/dev/shm/zt/file.dpkg-new' (while processing './dev/shm/zt/file'): No space left on device\n")
        << "/dev/shm";
    QTest::newRow("a quota") << QByteArray("cp: error writing '/dev/shm/copy': Disk quota exceeded\n") << "/dev/shm";
    // A quoted path is read whole: "/dev/shm" is another file system than "/dev/shm x" below /dev.
    QTest::newRow("a quoted path holding a blank") << QByteArray("cp: error writing '/dev/shm x/copy': No space left on device\n")
                                                   << "/dev";
    QTest::newRow("rsync's line") << QByteArray("rsync: [receiver] write failed on \"/dev/shm x/zt.bin\": No space left on device "
                                                "(28)\nrsync error: error in file IO (code 11) at receiver.c(381)\n")
                                  << "/dev";
    QTest::newRow("another error naming a path") << QByteArray("unable to open '/proc/self/x': Permission denied\n") << QString();
    QTest::newRow("no room, no path, nothing full") << QByteArray("echo: write error: No space left on device\n") << QString();
}

void TestZeUtility::fullFileSystemIsTheOneTheFailureNames()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, holding);
    QString expected;
    if (!holding.isEmpty()) {
        QProcess stat;
        stat.start(QStringLiteral("stat"), { QStringLiteral("-c"), QStringLiteral("%m"), QStringLiteral("--"), holding });
        QVERIFY(stat.waitForFinished() && stat.exitCode() == 0);
        expected = QString::fromUtf8(stat.readAllStandardOutput()).trimmed();
    }
    QCOMPARE(full_file_system(output, { QDir::tempPath() }), expected);
}

QTEST_GUILESS_MAIN(TestZeUtility)
#include "tst_zeutility.moc"
