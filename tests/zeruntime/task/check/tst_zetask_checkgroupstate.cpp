#include "support/zeloadtestpatch.h"
#include "model/zepatch.h"
#include "support/zepatchbuilder.h"
#include "task/check/zetask_checkgroupstate.h"

#include <QProcess>
#include <QtTest>

using zemo::ZeGroupData;
using zemo::ZeMetaType;
using zemo::ZePatch;
using zemo::ZeTask_CheckGroupState;

namespace {

struct Outcome
{
    int code = 0;
    QString message;
    QStringList info;
};

Outcome check(const QSharedPointer<ZePatch> &patch)
{
    ZeTask_CheckGroupState task(patch);
    task.start();
    task.wait();
    Outcome outcome { task.code(), task.message(), {} };
    for (const zemo::ZeTaskLog &entry : task.logs()) {
        if (entry.level == ZeMetaType::Info)
            outcome.info << entry.text;
    }
    return outcome;
}

ZeGroupData group_of(const QString &name, const QStringList &sources, const QString &verification = QString(),
                     const QString &enabling = QString(), const QString &pre = QString())
{
    ZeGroupData group;
    group.name = name;
    group.sources = QSet<QString>(sources.begin(), sources.end());
    group.script_verification_controller = verification;
    group.script_enabling_controller = enabling;
    group.script_pre_installation = pre;
    return group;
}

}

// The package comparison reads the host's real dpkg status (read only): the patch carries
// packages named like the installed "bash", in versions around the installed one.
class TestZeTaskCheckGroupState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void installModeDecidesVerified_data();
    void installModeDecidesVerified();
    void groupsOfScriptsOnly_data();
    void groupsOfScriptsOnly();
    void scriptsSetVerifiedEnabledAndState();
    void lockedPatchOrNoGroups();
    void legacyModulesRunTheirConstraintFile_data();
    void legacyModulesRunTheirConstraintFile();
    void legacyModulesOfScriptsOnly_data();
    void legacyModulesOfScriptsOnly();

private:
    QSharedPointer<ZePatch> build(const QList<ZeGroupData> &groups, const QStringList &debs, ZeMetaType::InstallMode mode,
                                  const QStringList &forced = QStringList(), const QString &key = QString());
    // An open legacy patch of one module named group, whose tree holds the directory with one
    // file of the content given (none for an invalid content).
    QSharedPointer<ZePatch> legacy_patch(const QString &group, const QString &directory, const QString &file,
                                         const QVariant &content);

    QTemporaryDir m_dir;
    QString m_installed;
    QMap<QString, QString> m_debs;
    int m_count = 0;
};

void TestZeTaskCheckGroupState::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QProcess query;
    query.start("dpkg-query", { "-W", "-f", "${Version}", "bash" });
    QVERIFY(query.waitForFinished() && query.exitCode() == 0);
    m_installed = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    QVERIFY(!m_installed.isEmpty());
    query.start("dpkg", { "--print-architecture" });
    QVERIFY(query.waitForFinished() && query.exitCode() == 0);
    const QString native = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    const QString foreign = native == "i386" ? "amd64" : "i386";
    const QString debs = m_dir.filePath("debs");
    m_debs["same"] = ZePatchBuilder::make_deb(debs + "/same", "bash", m_installed, native);
    m_debs["newer"] = ZePatchBuilder::make_deb(debs + "/newer", "bash", m_installed + "+zemo1", native);
    m_debs["older"] = ZePatchBuilder::make_deb(debs + "/older", "bash", "0.1", native);
    m_debs["absent"] = ZePatchBuilder::make_deb(debs + "/absent", "zemo-not-installed", "1.0", "all");
    // dpkg keeps a package once per architecture: this instance is not the installed one.
    m_debs["other architecture"] = ZePatchBuilder::make_deb(debs + "/foreign", "bash", m_installed, foreign);
    for (const QString &path : m_debs)
        QVERIFY(!path.isEmpty());
}

QSharedPointer<ZePatch> TestZeTaskCheckGroupState::build(const QList<ZeGroupData> &groups, const QStringList &debs,
                                                         ZeMetaType::InstallMode mode, const QStringList &forced, const QString &key)
{
    ZePatchBuilder builder;
    builder.project().name = "groups";
    builder.project().passwd = key;
    builder.project().install_mode = mode;
    for (const QString &deb : debs) {
        if (!builder.add_package(m_debs.value(deb)))
            return {};
    }
    for (auto it = builder.project().map_md5sum_package.begin(); it != builder.project().map_md5sum_package.end(); ++it) {
        for (const QString &deb : forced) {
            if (ZePatchBuilder::file_md5(m_debs.value(deb)).compare(it.key(), Qt::CaseInsensitive) == 0)
                it.value().force_installation = true;
        }
    }
    for (const ZeGroupData &group : groups)
        builder.project().map_name_group.insert(group.name, group);
    const QString root = m_dir.filePath(QString::number(++m_count));
    if (!builder.build(root))
        return {};
    return load_test_patch(root);
}

QSharedPointer<ZePatch> TestZeTaskCheckGroupState::legacy_patch(const QString &group, const QString &directory, const QString &file,
                                                                const QVariant &content)
{
    const QString root = m_dir.filePath(QStringLiteral("legacy-%1").arg(++m_count));
    if (!QDir().mkpath(root + "/" + directory))
        return {};
    QFile written(root + "/" + directory + "/" + file);
    if (content.isValid() && (!written.open(QIODevice::WriteOnly) || written.write(content.toByteArray()) < 0))
        return {};
    written.close();
    QSharedPointer<ZePatch> patch(new ZePatch);
    patch->set_legacy_format(true);
    patch->set_root_directory(root);
    patch->data().unlocked = true;
    patch->data().full_part.map_name_group.insert(group, group_of(group, {}));
    return patch;
}

void TestZeTaskCheckGroupState::installModeDecidesVerified_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("deb");
    QTest::addColumn<bool>("forced");
    QTest::addColumn<bool>("verified");
    const int upgrade = ZeMetaType::IM_UpgradeOnly, full = ZeMetaType::IM_FullUpgrade,
              overwrite = ZeMetaType::IM_OverwriteInstallation;
    QTest::newRow("upgrade only, absent") << upgrade << "absent" << false << true;
    QTest::newRow("upgrade only, installed older") << upgrade << "newer" << false << false;
    QTest::newRow("upgrade only, installed newer") << upgrade << "older" << false << true;
    QTest::newRow("full upgrade, installed newer") << full << "older" << false << true;
    QTest::newRow("full upgrade, absent") << full << "absent" << false << false;
    QTest::newRow("full upgrade, same") << full << "same" << false << true;
    QTest::newRow("overwrite, installed newer") << overwrite << "older" << false << false;
    QTest::newRow("overwrite, same") << overwrite << "same" << false << true;
    QTest::newRow("forced, installed newer, upgrade only") << upgrade << "older" << true << false;
    QTest::newRow("forced, same, upgrade only") << upgrade << "same" << true << true;
    QTest::newRow("full upgrade, another architecture's instance") << full << "other architecture" << false << false;
}

void TestZeTaskCheckGroupState::installModeDecidesVerified()
{
    QFETCH(int, mode);
    QFETCH(QString, deb);
    QFETCH(bool, forced);
    QFETCH(bool, verified);
    const QString source = deb == "absent" ? "zemo-not-installed" : "bash";
    const QSharedPointer<ZePatch> patch =
        build({ group_of("g", { source }) }, { deb }, ZeMetaType::InstallMode(mode), forced ? QStringList { deb } : QStringList());
    QVERIFY(patch && patch->unlocked());
    const Outcome outcome = check(patch);
    QCOMPARE(outcome.code, 0);
    QCOMPARE(patch->group("g").verified, verified);
    QCOMPARE(patch->group("g").enabled, true);
}

void TestZeTaskCheckGroupState::groupsOfScriptsOnly_data()
{
    QTest::addColumn<QString>("pre");
    QTest::addColumn<bool>("verified");
    QTest::newRow("no sources, no scripts") << QString() << true;
    QTest::newRow("no sources, a pre-installation script") << "touch /nonexistent/never-run" << false;
    QTest::newRow("no sources, a blank pre-installation script") << " \n " << true;
}

void TestZeTaskCheckGroupState::groupsOfScriptsOnly()
{
    QFETCH(QString, pre);
    QFETCH(bool, verified);
    const QSharedPointer<ZePatch> patch = build({ group_of("g", {}, QString(), QString(), pre) }, { "same" },
                                                ZeMetaType::IM_OverwriteInstallation);
    QVERIFY(patch);
    QCOMPARE(check(patch).code, 0);
    QCOMPARE(patch->group("g").verified, verified);
}

void TestZeTaskCheckGroupState::scriptsSetVerifiedEnabledAndState()
{
    // Every group holds the same installed package, so only the scripts tell them apart.
    const QSharedPointer<ZePatch> patch = build(
        {
            group_of("b-refused", { "bash" }, "exit 0", "echo '  Needs the server edition  '\nexit 3"),
            group_of("a-unverified", { "bash" }, "echo checking\nexit 1"),
            group_of("c-enabled", { "bash" }, QString(), "[ -f mimeinfo ] && [ -S \"$DEBCONF_PIPE\" ]"),
            group_of("d-untouched", { "bash" }),
        },
        { "same" }, ZeMetaType::IM_OverwriteInstallation);
    QVERIFY(patch);
    // A group without an enabling script keeps what an earlier run left.
    patch->data().full_part.map_name_group["d-untouched"].enabled = false;
    patch->data().full_part.map_name_group["d-untouched"].state = "earlier";

    const Outcome outcome = check(patch);
    QCOMPARE(outcome.code, 0);
    QVERIFY(outcome.info.contains("Grouping status check tasks were completed."));

    QCOMPARE(patch->group("a-unverified").verified, false);
    QCOMPARE(patch->group("a-unverified").enabled, true);
    QCOMPARE(patch->group("b-refused").verified, true);
    QCOMPARE(patch->group("b-refused").enabled, false);
    QVERIFY2(patch->group("b-refused").state.endsWith("Needs the server edition"), qPrintable(patch->group("b-refused").state));
    QCOMPARE(patch->group("c-enabled").enabled, true);
    QCOMPARE(patch->group("d-untouched").verified, true);
    QCOMPARE(patch->group("d-untouched").enabled, false);
    QCOMPARE(patch->group("d-untouched").state, QString("earlier"));

    // Groups are visited in name order, and the scripts' output reaches the log at Info.
    const int a = outcome.info.indexOf("Verification controller script for group \"a-unverified\" is being prepared for execution...");
    const int b = outcome.info.indexOf("Verification controller script for group \"b-refused\" is being prepared for execution...");
    QVERIFY(a >= 0 && b > a);
    QVERIFY(outcome.info.contains("checking"));
}

void TestZeTaskCheckGroupState::lockedPatchOrNoGroups()
{
    const QSharedPointer<ZePatch> locked = build({ group_of("g", { "bash" }) }, { "same" }, ZeMetaType::IM_OverwriteInstallation,
                                                 {}, "a key");
    QVERIFY(locked && !locked->unlocked());
    QCOMPARE(check(locked).code, -2);

    const QSharedPointer<ZePatch> plain = build({}, { "same" }, ZeMetaType::IM_OverwriteInstallation);
    QVERIFY(plain);
    const Outcome outcome = check(plain);
    QCOMPARE(outcome.code, 0);
    QVERIFY(outcome.info.contains(
        "The patch/expansion disk does not contain groupings and does not need to perform status determination."));
}

void TestZeTaskCheckGroupState::legacyModulesRunTheirConstraintFile_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QVariant>("constraint");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("state");
    QTest::newRow("constraint refuses") << "base" << QVariant("echo ' not on this model '\nexit 2") << 0 << false
                                        << "not on this model";
    QTest::newRow("constraint passes in its module directory") << "base" << QVariant("[ -f constraint ]") << 0 << true << QString();
    QTest::newRow("no constraint file") << "base" << QVariant() << 0 << true << QString();
    // Run in place, byte for byte: a Latin-1 byte stays itself, and $0 leads to its neighbours.
    QTest::newRow("constraint runs in place with its own bytes")
        << "base"
        << QVariant(QByteArray("[ \"$0\" = \"$PWD/constraint\" ] || { echo moved; exit 6; }\n"
                               "test \"$(printf 'caf\\351')\" = 'caf\xe9' || { echo recoded; exit 5; }\n"))
        << 0 << true << QString();
    QTest::newRow("module directory missing") << "gone" << QVariant() << -5 << true << QString();
    QTest::newRow("module name leaving the tree") << ".." << QVariant() << -5 << true << QString();
}

void TestZeTaskCheckGroupState::legacyModulesRunTheirConstraintFile()
{
    QFETCH(QString, module);
    QFETCH(QVariant, constraint);
    QFETCH(int, code);
    QFETCH(bool, enabled);
    QFETCH(QString, state);
    const QSharedPointer<ZePatch> patch = legacy_patch(module, "base", "constraint", constraint);
    QVERIFY(patch);
    const Outcome outcome = check(patch);
    QCOMPARE(outcome.code, code);
    if (code == -5)
        QCOMPARE(outcome.message, QString("Grouping directory lost."));
    QCOMPARE(patch->group(module).verified, true);
    QCOMPARE(patch->group(module).enabled, enabled);
    QVERIFY2(patch->group(module).state.endsWith(state), qPrintable(patch->group(module).state));
}

void TestZeTaskCheckGroupState::legacyModulesOfScriptsOnly_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("verified");
    QTest::newRow("module shell script") << "shell" << false;
    QTest::newRow("pre-installation script") << "x.before_install" << false;
    QTest::newRow("post-installation script") << "x.after_install" << false;
    QTest::newRow("only a description") << "description" << true;
}

// A legacy module's scripts are files of its directory: a module of scripts alone needs
// installing, as a native group of scripts alone does.
void TestZeTaskCheckGroupState::legacyModulesOfScriptsOnly()
{
    QFETCH(QString, file);
    QFETCH(bool, verified);
    const QSharedPointer<ZePatch> patch = legacy_patch("settings", "settings", file, QByteArray("true\n"));
    QVERIFY(patch);
    QCOMPARE(check(patch).code, 0);
    QCOMPARE(patch->group("settings").verified, verified);
}

QTEST_GUILESS_MAIN(TestZeTaskCheckGroupState)
#include "tst_zetask_checkgroupstate.moc"
