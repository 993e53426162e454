#include "support/scriptedtask.h"
#include "deb822/zedpkgstates.h"
#include "support/zedebfixture.h"
#include "support/zepatchbuilder.h"
#include "support/zesandboxsystem.h"
#include "task/zerollbackending.h"
#include "zedefine.h"
#include "zetaskprocess.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

const QString package = QStringLiteral("zre-ending");
const QString peer = QStringLiteral("zre-ending-peer");
const QString uuid = QStringLiteral("7d0c52a4-1b61-4c3e-9f0a-2f3c8e5d6a71");
const QString filter_config = QStringLiteral("/etc/dpkg/dpkg.cfg.d/zre-ending");
const QString failing_marker = QStringLiteral("/var/tmp/zre-ending-fails");

// Which of dpkg's states before the ending measures the packages beyond the store against.
enum class Before { None, Installation, FoundByTheRollback };
const QString not_as_before = QStringLiteral("The system is not as it was before the installation; these packages are not: ");

// What the ending measures of the system against the store.
QStringList measured_faults(const QString &store)
{
    QStringList faults;
    ScriptedTask task(QStringLiteral("Ending"), [&](ScriptedTask &self) {
        zemo::ZeRollbackEnding ending(&self, store);
        ending.measure(zemo::ZeTaskProcess::english_environment());
        faults = ending.faults();
    });
    task.start();
    return task.wait(120000) ? faults : QStringList{QStringLiteral("the measurement did not end")};
}

// The ending's words once it has measured the system against the store and, when given,
// dpkg's states before.
QString measured_message(const QString &store, const QString &uuid, const zemo::ZeDpkgStates *before = nullptr,
                         zemo::ZeRollbackEnding::Before kind = zemo::ZeRollbackEnding::Before::Installation)
{
    QString told;
    ScriptedTask task(QStringLiteral("Ending"), [&](ScriptedTask &self) {
        zemo::ZeRollbackEnding ending(&self, store);
        if (before)
            ending.set_before(*before, kind);
        ending.measure(zemo::ZeTaskProcess::english_environment());
        told = ending.message(uuid);
    });
    task.start();
    return task.wait(120000) ? told : QStringLiteral("the measurement did not end");
}

}

Q_DECLARE_METATYPE(Before)

// The ending of a restore is measured against the backup's package store: a package that dpkg
// shows in another version than the store holds is named, and versions are compared in Debian's
// order, so that the text of a version the store writes otherwise than dpkg does is no fault.
// The words name the way out that works for what dpkg shows: a package left half installed is
// not finished by dpkg --configure -a. Run as root in the throwaway root: it installs the
// package with dpkg.
class TestZeRollbackEndingSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void packageVersionAgainstTheStore_data();
    void packageVersionAgainstTheStore();
    void wayOutFitsWhatDpkgShows_data();
    void wayOutFitsWhatDpkgShows();
    void filesAgainstTheStore_data();
    void filesAgainstTheStore();
    void stateWordsInTheUsersLanguage_data();
    void stateWordsInTheUsersLanguage();
    void eachInstanceAgainstTheStore_data();
    void eachInstanceAgainstTheStore();
    void instancesAtDifferentVersionsAreDpkgsRefusal();
    void instanceBesideAHalfInstalledOneIsDpkgsRefusal();

private:
    QTemporaryDir m_dir;
    int m_runs = 0;
};

void TestZeRollbackEndingSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs a package with dpkg: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    int status = -1;
    zesandbox::command("dpkg", {"--add-architecture", "i386"}, &status);
    QCOMPARE(status, 0);
}

void TestZeRollbackEndingSandbox::cleanup()
{
    zesandbox::command("dpkg", {"--purge", "--force-remove-reinstreq", "--", package, peer, "zre-inst:amd64", "zre-inst:i386", "zre-one"});
    QFile::remove(filter_config);
    QFile::remove(failing_marker);
}

void TestZeRollbackEndingSandbox::packageVersionAgainstTheStore_data()
{
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("fault");
    QTest::newRow("left at the patch's version") << "2.0" << "1.0" << "zre-ending (installed 2.0, was 1.0)";
    QTest::newRow("as the store holds it") << "1.0" << "1.0" << QString();
    QTest::newRow("the store writes the zero epoch") << "1.0" << "0:1.0" << QString();
    QTest::newRow("dpkg shows the zero revision") << "1.0-0" << "1.0" << QString();
}

void TestZeRollbackEndingSandbox::packageVersionAgainstTheStore()
{
    QFETCH(QString, installed);
    QFETCH(QString, stored);
    QFETCH(QString, fault);
    const QString run = m_dir.filePath(QString::number(++m_runs));
    const QString deb = zefixture::build_deb(run + "/installed", package, {{"opt/zre-ending/file", "x\n"}}, {}, {}, installed);
    const QString backed_up = zefixture::build_deb(run + "/stored", package, {{"opt/zre-ending/file", "x\n"}}, {}, {}, stored);
    const QString store = run + "/store";
    QVERIFY(!deb.isEmpty() && !backed_up.isEmpty());
    QVERIFY(QDir().mkpath(store) && QFile::copy(backed_up, store + "/zre-ending.deb"));
    QVERIFY(zesandbox::write_file(store + "/newpackage.list", ""));
    int status = -1;
    const QByteArray output = zesandbox::command("dpkg", {"--install", "--", deb}, &status);
    QVERIFY2(status == 0, output.constData());

    QCOMPARE(measured_faults(store), fault.isEmpty() ? QStringList() : QStringList{fault});
}

void TestZeRollbackEndingSandbox::wayOutFitsWhatDpkgShows_data()
{
    // How dpkg is left, what the backup's store holds, the way back's uuid, which of dpkg's
    // states the ending knows (from before the package was installed, or reinstalled for a
    // package that was there; or those the rollback found), and the ending's words.
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<Before>("before");
    QTest::addColumn<QString>("message");
    const QString command = zemo::ZeDefine::instance()->app_binary_path() + " --nogui --restore " + uuid;
    const QString half = "zre-ending (half-installed, needs to be reinstalled)";
    const QString unfinished = ". dpkg --configure -a does not finish a package left half installed";
    QTest::newRow("half installed, no way back") << "half-installed" << QString() << QString() << Before::None
                                                 << not_as_before + half + unfinished + ": reinstall zre-ending.";
    QTest::newRow("half installed, the backup holds it")
        << "half-installed" << "package" << uuid << Before::None
        << not_as_before + half + unfinished + "; rolling the update back again puts the backup's package back: " + command;
    QTest::newRow("half installed, added by the installation")
        << "half-installed" << "added" << uuid << Before::None
        << not_as_before + "zre-ending (half-installed 1.0, added by the installation); " + half + unfinished
               + ": reinstall zre-ending, then roll the update back again: " + command;
    // dpkg has nothing left to finish: the rollback again puts the backup's version back.
    QTest::newRow("left at the patch's version") << "2.0" << "package" << uuid << Before::None
                                                 << not_as_before + "zre-ending (installed 2.0, was 1.0).\nRoll the update back "
                                                                    "again: " + command;
    QTest::newRow("added, its configuration files left as dpkg leaves them on removal") << "config-files" << "added" << uuid
                                                                                       << Before::None << QString();
    // dpkg's finishing failed once already: it is no way out, a removal or a fix of the cause is.
    const QString fails = ". dpkg could not configure zre-ending: a package script fails, and the log tells why.\n";
    QTest::newRow("its script fails, added without a backup")
        << "failing" << QString() << QString() << Before::Installation
        << not_as_before + "zre-ending (half-configured 1.0, was not installed)" + fails
               + "Remove what the installation added: dpkg --purge zre-ending";
    // The backup's list does not name it: a patch's script or somebody else installed it.
    QTest::newRow("its script fails, installed since the installation began by another")
        << "failing" << "list" << uuid << Before::Installation
        << not_as_before + "zre-ending (half-configured 1.0, was not installed)" + fails
               + "Remove what was installed since the installation began: dpkg --purge zre-ending\nThen roll the update back "
                 "again: " + command;
    QTest::newRow("its script fails in a package that was there, without a backup")
        << "failing again" << QString() << QString() << Before::Installation
        << not_as_before + "zre-ending (half-configured 1.0, was installed 1.0)" + fails
               + "Once the cause is dealt with, let dpkg configure what it could not: dpkg --configure zre-ending";
    QTest::newRow("its script fails in a package the backup holds")
        << "failing again" << "package" << uuid << Before::Installation << not_as_before + "zre-ending (half-configured)" + fails
               + "Once the cause is dealt with, roll the update back again: " + command;
    // Each package the user must reinstall is named once, in the order of the names; the one the
    // backup holds the rollback again puts back.
    const QString half_peer = "zre-ending-peer (half-installed, needs to be reinstalled)";
    QTest::newRow("two half installed, no way back") << "half-installed pair" << QString() << QString() << Before::None
                                                     << not_as_before + half + "; " + half_peer + unfinished
                                                            + ": reinstall zre-ending, zre-ending-peer.";
    QTest::newRow("two half installed, the backup holds one")
        << "half-installed pair" << "package" << uuid << Before::None
        << not_as_before + half + "; " + half_peer + unfinished + ": reinstall zre-ending-peer, then roll the update back again: "
               + command;
    // dpkg's finishing takes in what is pending, and ends the run's failure that was once.
    QTest::newRow("its triggers pending") << "triggers-pending" << QString() << QString() << Before::None << QString();
    QTest::newRow("its script failed once, against the states before the installation")
        << "failed once" << QString() << QString() << Before::Installation << QString();
    QTest::newRow("its script failed once, against the states the rollback found")
        << "failed once" << QString() << QString() << Before::FoundByTheRollback
        << "These packages are not as the rollback found them, and the backup does not hold them: zre-ending (installed 1.0, "
           "was half-configured 1.0).";
}

void TestZeRollbackEndingSandbox::wayOutFitsWhatDpkgShows()
{
    QFETCH(QString, left);
    QFETCH(QString, store);
    QFETCH(QString, uuid);
    QFETCH(Before, before);
    QFETCH(QString, message);
    const QString run = m_dir.filePath(QString::number(++m_runs));
    // A first installation whose pre-installation script fails and whose undo fails too stays
    // half installed; a conffile outlives the package's removal; a postinst that fails leaves
    // its package half configured, in a first installation or in a reinstallation; a package
    // interested in the peer's files awaits its trigger once the peer is installed without
    // trigger processing.
    const QByteArray half_installing = "#!/bin/sh\n[ \"$1\" = abort-install ] && exit 1\nexit 0\n";
    QMap<QString, QByteArray> scripts;
    if (left.startsWith("half-installed"))
        scripts = {{"preinst", "#!/bin/sh\nexit 1\n"}, {"postrm", half_installing}};
    else if (left == "config-files")
        scripts = {{"conffiles", "/etc/zre-ending.conf\n"}};
    else if (left == "failing")
        scripts = {{"postinst", "#!/bin/sh\nexit 1\n"}};
    else if (left == "failing again")
        scripts = {{"postinst", "#!/bin/sh\n[ -e " + failing_marker.toUtf8() + " ] && exit 1\nexit 0\n"}};
    else if (left == "failed once")
        scripts = {{"postinst", "#!/bin/sh\nif [ -e " + failing_marker.toUtf8() + " ]; then rm -f " + failing_marker.toUtf8()
                                    + "; exit 1; fi\nexit 0\n"}};
    else if (left == "triggers-pending")
        scripts = {{"triggers", "interest-noawait /opt/" + peer.toUtf8() + "\n"}};
    const QString deb = zefixture::build_deb(run + "/left", package, {{"etc/zre-ending.conf", "x\n"}}, scripts, {},
                                             left == "2.0" ? left : "1.0");
    QVERIFY(!deb.isEmpty());
    zemo::ZeDpkgStates states;
    QString error;
    QVERIFY2(states.read(&error), qPrintable(error));
    int status = -1;
    const QByteArray output = zesandbox::command("dpkg", {"--install", "--", deb}, &status);
    QVERIFY2((status == 0) == (!left.startsWith("half-installed") && left != "failing"), output.constData());
    if (left == "config-files") {
        const QByteArray removed = zesandbox::command("dpkg", {"--remove", "--", package}, &status);
        QVERIFY2(status == 0, removed.constData());
    }
    if (left == "failing again" || left == "failed once") {
        QVERIFY2(states.read(&error), qPrintable(error));
        QVERIFY(zesandbox::write_file(failing_marker, ""));
        const QByteArray again = zesandbox::command("dpkg", {left == "failed once" ? "--install" : "--unpack", "--", deb}, &status);
        QVERIFY2((status == 0) == (left == "failing again"), again.constData());
    }
    if (left == "half-installed pair" || left == "triggers-pending") {
        const QString peer_deb = zefixture::build_deb(run + "/peer", peer, {{"opt/" + peer + "/file", "x\n"}},
                                                      left == "triggers-pending" ? QMap<QString, QByteArray>() : scripts);
        QVERIFY(!peer_deb.isEmpty());
        const QByteArray installed = zesandbox::command("dpkg", {"--no-triggers", "--install", "--", peer_deb}, &status);
        QVERIFY2((status == 0) == (left == "triggers-pending"), installed.constData());
    }
    if (before == Before::FoundByTheRollback)
        QVERIFY2(states.read(&error), qPrintable(error));
    const QString directory = store.isEmpty() ? QString() : run + "/store";
    if (!store.isEmpty()) {
        QVERIFY(QDir().mkpath(directory));
        QVERIFY(zesandbox::write_file(directory + "/newpackage.list", store == "added" ? "zre-ending\n" : ""));
    }
    if (store == "package") {
        const QString backed_up = zefixture::build_deb(run + "/stored", package, {{"etc/zre-ending.conf", "x\n"}});
        QVERIFY(!backed_up.isEmpty() && QFile::copy(backed_up, directory + "/zre-ending.deb"));
    }

    const QString told = measured_message(directory, uuid, before == Before::None ? nullptr : &states,
                                          before == Before::Installation ? zemo::ZeRollbackEnding::Before::Installation
                                                                         : zemo::ZeRollbackEnding::Before::WayBack);
    QCOMPARE(told, message);
}

void TestZeRollbackEndingSandbox::filesAgainstTheStore_data()
{
    // dpkg's path filters in force when the package is installed, the paths taken away after,
    // and the fault.
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QString>("fault");
    const QString doc = QStringLiteral("/opt/zre-ending/doc/readme");
    QTest::newRow("a file gone") << QStringList() << QStringList{"/opt/zre-ending/file"}
                                 << "zre-ending (missing files: /opt/zre-ending/file)";
    QTest::newRow("a configuration file the administrator removed") << QStringList() << QStringList{"/etc/zre-ending.conf"}
                                                                     << QString();
    QTest::newRow("an empty directory gone") << QStringList() << QStringList{"/opt/zre-ending/empty"} << QString();
    QTest::newRow("a file dpkg's configuration keeps out")
        << QStringList{"path-exclude=/opt/zre-ending/doc/*"} << QStringList() << QString();
    QTest::newRow("a file dpkg's configuration lets back in")
        << QStringList{"path-exclude /opt/zre-ending/doc/*", "path-include=\"/opt/zre-ending/doc/read*\""} << QStringList{doc}
        << "zre-ending (missing files: " + doc + ")";
}

void TestZeRollbackEndingSandbox::filesAgainstTheStore()
{
    QFETCH(QStringList, filters);
    QFETCH(QStringList, removed);
    QFETCH(QString, fault);
    const QString run = m_dir.filePath(QString::number(++m_runs));
    const QString deb = zefixture::build_deb(run, package,
                                             {{"opt/zre-ending/file", "x\n"},
                                              {"opt/zre-ending/doc/readme", "x\n"},
                                              {"opt/zre-ending/empty/", ""},
                                              {"etc/zre-ending.conf", "x\n"}},
                                             {{"conffiles", "/etc/zre-ending.conf\n"}});
    const QString store = run + "/store";
    QVERIFY(!deb.isEmpty());
    QVERIFY(QDir().mkpath(store) && QFile::copy(deb, store + "/zre-ending.deb"));
    QVERIFY(zesandbox::write_file(store + "/newpackage.list", ""));
    if (!filters.isEmpty())
        QVERIFY(zesandbox::write_file(filter_config, (filters.join('\n') + '\n').toUtf8()));
    int status = -1;
    const QByteArray output = zesandbox::command("dpkg", {"--install", "--", deb}, &status);
    QVERIFY2(status == 0, output.constData());
    for (const QString &path : qAsConst(removed))
        QVERIFY2(QFile::remove(path) || QDir().rmdir(path), qPrintable(path));

    QCOMPARE(measured_faults(store), fault.isEmpty() ? QStringList() : QStringList{fault});
}

void TestZeRollbackEndingSandbox::stateWordsInTheUsersLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("between");
    QTest::addColumn<QString>("sentences");
    QTest::newRow("French") << "fr_FR" << QString::fromUtf8("à moitié configuré") << QString::fromUtf8(") ; zre-ending")
                            << QString::fromUtf8(". dpkg n’a pas pu configurer");
    QTest::newRow("Chinese") << "zh_CN" << QString::fromUtf8("半配置") << QString::fromUtf8("）；zre-ending")
                             << QString::fromUtf8("。dpkg 无法配置");
}

// dpkg's state words in the ending are the user's words, as the sentence around them is, and
// so are the marks between the packages it names and between its sentences.
void TestZeRollbackEndingSandbox::stateWordsInTheUsersLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, state);
    QFETCH(QString, between);
    QFETCH(QString, sentences);
    for (const QString &name : {package, peer}) {
        const QString deb = zefixture::build_deb(m_dir.filePath(QString::number(++m_runs)), name, {{"opt/" + name + "/file", "x\n"}},
                                                 {{"postinst", "#!/bin/sh\nexit 1\n"}});
        QVERIFY(!deb.isEmpty());
        int status = -1;
        zesandbox::command("dpkg", {"--install", "--", deb}, &status);
        QVERIFY(status != 0);
    }
    QTranslator translator;
    QVERIFY(translator.load(":/zemo/resource/zeruntime_" + locale + ".qm"));
    QCoreApplication::installTranslator(&translator);
    const auto uninstall = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });

    const QString told = measured_message(QString(), QString());
    QVERIFY2(told.contains(state) && !told.contains("half-configured"), qPrintable(told));
    QVERIFY2(told.contains(between) && told.contains(sentences), qPrintable(told));
}

void TestZeRollbackEndingSandbox::eachInstanceAgainstTheStore_data()
{
    // The instances installed ("architecture version", of zre-inst, which is Multi-Arch: same,
    // or of zre-one, which is not), the store's list of added ones, its packages, and the faults.
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("faults");
    QTest::newRow("an added instance gone, the one installed before kept")
        << QStringList{"zre-inst amd64 1.0"} << "zre-inst:i386\n" << QStringList() << QStringList();
    QTest::newRow("an added instance still there")
        << QStringList{"zre-inst amd64 1.0", "zre-inst i386 1.0"} << "zre-inst:i386\n" << QStringList()
        << QStringList{"zre-inst:i386 (installed 1.0, added by the installation)"};
    // An earlier version listed the package by its name alone.
    QTest::newRow("a list naming the package alone") << QStringList{"zre-inst amd64 1.0"} << "zre-inst\n" << QStringList()
                                                     << QStringList{"zre-inst:amd64 (installed 1.0, added by the installation)"};
    QTest::newRow("the stored instance, another architecture's in its place")
        << QStringList{"zre-one i386 1.0"} << QString() << QStringList{"zre-one amd64 1.0"}
        << QStringList{"zre-one:amd64 (not installed, was 1.0)"};
}

void TestZeRollbackEndingSandbox::eachInstanceAgainstTheStore()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, list);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, faults);
    const QString run = m_dir.filePath(QString::number(++m_runs));
    const auto build = [&](const QString &line, const QString &directory) {
        const QStringList fields = line.split(' ');
        const QStringList control = fields.at(0) == "zre-inst" ? QStringList{"Multi-Arch: same"} : QStringList();
        return ZePatchBuilder::make_deb(directory, fields.at(0), fields.at(2), fields.at(1), control);
    };
    QStringList debs;
    for (const QString &line : qAsConst(installed))
        debs << build(line, run + "/installed");
    int status = -1;
    const QByteArray output = zesandbox::command("dpkg", QStringList{"--install", "--"} + debs, &status);
    QVERIFY2(status == 0, output.constData());
    const QString store = run + "/store";
    QVERIFY(QDir().mkpath(store) && zesandbox::write_file(store + "/newpackage.list", list.toUtf8()));
    for (const QString &line : qAsConst(stored))
        QVERIFY(!build(line, store).isEmpty());

    QCOMPARE(measured_faults(store), faults);
}

// zre-inst:amd64 1.0 was there; both instances went to 2.0, then zre-inst:amd64 alone back to
// 1.0. dpkg refuses to configure instances of a Multi-Arch: same package at different versions,
// whatever their scripts: the ending names that refusal, and offers the configuration of the one
// that was there only after the removal of the other, which works.
void TestZeRollbackEndingSandbox::instancesAtDifferentVersionsAreDpkgsRefusal()
{
    const QString run = m_dir.filePath(QString::number(++m_runs));
    const QString first = ZePatchBuilder::make_deb(run, "zre-inst", "1.0", "amd64", {"Multi-Arch: same"});
    const QString second = ZePatchBuilder::make_deb(run, "zre-inst", "2.0", "amd64", {"Multi-Arch: same"});
    const QString added = ZePatchBuilder::make_deb(run, "zre-inst", "2.0", "i386", {"Multi-Arch: same"});
    QVERIFY(!first.isEmpty() && !second.isEmpty() && !added.isEmpty());
    int status = -1;
    QByteArray output = zesandbox::command("dpkg", {"--install", "--", first}, &status);
    QVERIFY2(status == 0, output.constData());
    zemo::ZeDpkgStates before;
    QString error;
    QVERIFY2(before.read(&error), qPrintable(error));
    output = zesandbox::command("dpkg", {"--install", "--", second, added}, &status);
    QVERIFY2(status == 0, output.constData());
    output = zesandbox::command("dpkg", {"--unpack", "--auto-deconfigure", "--", first}, &status);
    QVERIFY2(status == 0, output.constData());

    const QString told = measured_message(QString(), QString(), &before);
    const QString removal = "dpkg --purge zre-inst:i386";
    const QString configuration = "dpkg --configure zre-inst:amd64";
    QCOMPARE(told, not_as_before + "zre-inst:amd64 (unpacked 1.0, was installed 1.0); zre-inst:i386 (half-configured 2.0, was not "
                                   "installed). dpkg refuses to configure zre-inst while its instances are at different versions "
                                   "(zre-inst:amd64 1.0, zre-inst:i386 2.0): it configures the instances of a Multi-Arch: same "
                                   "package only at one version.\nRemove what the installation added: " + removal
                       + "\nOnce the cause is dealt with, let dpkg configure what it could not: " + configuration);

    for (const QString &way_out : {removal, configuration}) {
        output = zesandbox::command("dpkg", way_out.split(' ').mid(1), &status);
        QVERIFY2(status == 0, qPrintable(way_out + '\n' + output));
    }
    QCOMPARE(QString::fromUtf8(zesandbox::command("dpkg", {"--audit"})), QString());
}

// zre-inst:amd64 and zre-inst:i386 were there at 1.0; zre-inst:amd64 was unpacked at 2.0, then
// the unpack of zre-inst:i386 2.0 failed, and its undo too: it is left half installed. dpkg
// configures no instance while another is half installed, whatever their scripts: the ending
// names that refusal, and the way out it gives brings both back.
void TestZeRollbackEndingSandbox::instanceBesideAHalfInstalledOneIsDpkgsRefusal()
{
    const QString run = m_dir.filePath(QString::number(++m_runs));
    const QString first_amd64 = ZePatchBuilder::make_deb(run, "zre-inst", "1.0", "amd64", {"Multi-Arch: same"});
    const QString first_i386 = ZePatchBuilder::make_deb(run, "zre-inst", "1.0", "i386", {"Multi-Arch: same"});
    const QString second_amd64 = ZePatchBuilder::make_deb(run, "zre-inst", "2.0", "amd64", {"Multi-Arch: same"});
    const QByteArray control = "Package: zre-inst\nVersion: 2.0\nArchitecture: i386\nMulti-Arch: same\n"
                               "Maintainer: Ann <ann@example.org>\nDescription: fixture\n";
    const QString failing_i386 = zefixture::build_deb(run + "/failing", "zre-inst", {{"usr/share/doc/zre-inst/README", "2.0\n"}},
                                                      {{"control", control},
                                                       {"preinst", "#!/bin/sh\n[ \"$1\" = upgrade ] && exit 1\nexit 0\n"},
                                                       {"postrm", "#!/bin/sh\n[ \"$1\" = abort-upgrade ] && exit 1\nexit 0\n"}});
    QVERIFY(!first_amd64.isEmpty() && !first_i386.isEmpty() && !second_amd64.isEmpty() && !failing_i386.isEmpty());
    int status = -1;
    QByteArray output = zesandbox::command("dpkg", {"--install", "--", first_amd64, first_i386}, &status);
    QVERIFY2(status == 0, output.constData());
    const QStringList instances_before = zesandbox::package_instances();
    zemo::ZeDpkgStates before;
    QString error;
    QVERIFY2(before.read(&error), qPrintable(error));
    output = zesandbox::command("dpkg", {"--unpack", "--", second_amd64}, &status);
    QVERIFY2(status == 0, output.constData());
    output = zesandbox::command("dpkg", {"--unpack", "--", failing_i386}, &status);
    QVERIFY2(status != 0, output.constData());
    output = zesandbox::command("dpkg", {"--configure", "zre-inst:amd64"}, &status);
    QVERIFY2(status != 0 && output.contains("cannot be configured because zre-inst:i386 is not ready"), output.constData());

    const QString told = measured_message(QString(), QString(), &before);
    const QString expected = not_as_before + "zre-inst:amd64 (unpacked 2.0, was 1.0); zre-inst:i386 (half-installed, needs to be "
                                             "reinstalled). dpkg refuses to configure zre-inst:amd64 while zre-inst:i386 is left "
                                             "half installed: it configures an instance of a package only once the others are "
                                             "unpacked. dpkg --configure -a does not finish a package left half installed: "
                                             "reinstall zre-inst:i386.\nReinstall these packages in the versions they had before: "
                                             "zre-inst:amd64 1.0.";
    QVERIFY2(told == expected, qPrintable(told));

    // The way out in its order, in one run of dpkg: the half installed instance first, which
    // may replace the shared files of an instance at another version, then the other one.
    output = zesandbox::command("dpkg", {"--install", "--", first_i386, first_amd64}, &status);
    QVERIFY2(status == 0, output.constData());
    QCOMPARE(QString::fromUtf8(zesandbox::command("dpkg", {"--audit"})), QString());
    QCOMPARE(zesandbox::package_instances(), instances_before);
}

QTEST_GUILESS_MAIN(TestZeRollbackEndingSandbox)
#include "tst_zerollbackending_sandbox.moc"
