#include "task/fitting/zetask_deb822dependencyfittingv2.h"
#include "model/zepatch.h"
#include "support/zepackagefixture.h"
#include "zedefine.h"

#include <QSaveFile>
#include <QtTest>

using zemo::ZeMetaType;
using zemo::ZePackageData;
using zemo::ZePackageReasons;
using zemo::ZeTask_Deb822DependencyFittingV2;

namespace {

QStringList fault_lines(const ZePackageReasons &faults)
{
    QStringList lines;
    for (auto it = faults.cbegin(); it != faults.cend(); ++it) {
        for (const QString &text : it.value())
            lines << it.key().name + QStringLiteral(": ") + text;
    }
    lines.sort();
    return lines;
}

// "label: name version, name version" per entry, the packages of an entry sorted.
QStringList queue_lines(const zemo::ZeInstallQueue &queue)
{
    QStringList lines;
    for (const zemo::ZeInstallQueueEntry &entry : queue) {
        QStringList packages;
        for (const ZePackageData &package : entry.second)
            packages << package.name + QLatin1Char(' ') + package.version;
        packages.sort();
        lines << entry.first + QStringLiteral(": ") + packages.join(QStringLiteral(", "));
    }
    return lines;
}

// Patch options of a row: install mode, then flags.
struct Options
{
    int mode = ZeMetaType::IM_OverwriteInstallation;
    bool tolerant = false;
    bool blocking = true;
};

}

Q_DECLARE_METATYPE(Options)

class TestZeTaskDeb822DependencyFittingV2Sandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fitting_data();
    void fitting();
    void checkMode_data();
    void checkMode();
    void generatedChainsFitOneLinkARound_data();
    void generatedChainsFitOneLinkARound();

private:
    void install_status(const QStringList &installed);
};

void TestZeTaskDeb822DependencyFittingV2Sandbox::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("ZE_IN_SANDBOX"), "rewrites dpkg's status file: run through sandbox.sh");
}

void TestZeTaskDeb822DependencyFittingV2Sandbox::install_status(const QStringList &installed)
{
    QSaveFile file(zemo::ZeDefine::instance()->dpkg_status_path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (const QString &spec : installed)
        file.write(zefixture::status_stanza(spec).toUtf8());
    QVERIFY(file.commit());
}

void TestZeTaskDeb822DependencyFittingV2Sandbox::fitting_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("packages");
    QTest::addColumn<Options>("options");
    QTest::addColumn<QStringList>("groups"); // "name: source source", every one selected
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("queue");
    QTest::addColumn<QStringList>("reasons");
    QTest::addColumn<QStringList>("faults");

    const Options strict;
    Options tolerant;
    tolerant.tolerant = true;
    Options upgrade;
    upgrade.mode = ZeMetaType::IM_UpgradeOnly;
    Options full_upgrade;
    full_upgrade.mode = ZeMetaType::IM_FullUpgrade;
    Options lenient_upgrade = upgrade;
    lenient_upgrade.blocking = false;
    const QString circular = QStringLiteral("Circular Dependency Package Group");
    const QString older = QStringLiteral("Version lower than or equal to the target environment, no installation required (%1)");
    const QString unselected =
        QStringLiteral("Located in an unselected group or not depended upon by other components, no installation required");

    QTest::newRow("dependencies decide the order over the rounds")
        << QStringList{ "libcx 1; Source: cx", "app 1; Depends: libcx" }
        << QStringList{ "tool 1; Pre-Depends: app (>= 2)", "app 2; Depends: libcx (>= 2)", "libcx 2; Source: cx" }
        << strict << QStringList() << 0 << QStringList{ "cx: libcx 2", "app: app 2", "tool: tool 1" } << QStringList()
        << QStringList();
    QTest::newRow("sources of one group install together")
        << QStringList() << QStringList{ "libsuite 1; Source: suite", "suite-bin 1; Source: suite; Depends: libsuite (= 1)" }
        << strict << QStringList() << 0 << QStringList{ "suite: libsuite 1, suite-bin 1" } << QStringList()
        << QStringList();
    QTest::newRow("mutual dependencies form one circular group")
        << QStringList{ "base 1" } << QStringList{ "a 1; Depends: b (>= 1), base", "b 1; Depends: a" } << strict
        << QStringList() << 0 << QStringList{ circular + ": a 1, b 1" } << QStringList() << QStringList();
    QTest::newRow("a versioned provider satisfies the dependency")
        << QStringList() << QStringList{ "mail 1; Depends: mta (>= 2) | sendmail", "postfix 3; Provides: mta (= 2)" }
        << strict << QStringList() << 0 << QStringList{ "postfix: postfix 3", "mail: mail 1" } << QStringList()
        << QStringList();
    QTest::newRow("two providers, the first in name order meets")
        << QStringList() << QStringList{ "needs 1; Depends: api (>= 2)", "impl-a 1; Provides: api (= 2)", "impl-b 1; Provides: api (= 1)" }
        << strict << QStringList() << 0 << QStringList{ "impl-a: impl-a 1", "impl-b: impl-b 1", "needs: needs 1" }
        << QStringList() << QStringList();
    QTest::newRow("conflict with an installed package, strict")
        << QStringList{ "oldmta 1" } << QStringList{ "newmta 1; Conflicts: oldmta" } << strict << QStringList() << -3
        << QStringList() << QStringList() << QStringList{ "newmta: Conflict detected: oldmta" };
    QTest::newRow("breaks an installed package, tolerant")
        << QStringList{ "plugin 1" } << QStringList{ "host 2; Breaks: plugin (<< 2)", "other 1" } << tolerant
        << QStringList() << 0 << QStringList{ "other: other 1" } << QStringList{ "host: Conflict detected: plugin(< 2)" }
        << QStringList();
    QTest::newRow("a group left out whole, tolerant")
        << QStringList() << QStringList{ "suite-bin 1; Source: suite; Depends: nowhere", "libsuite 1; Source: suite", "other 1" }
        << tolerant << QStringList() << 0 << QStringList{ "other: other 1" }
        << QStringList{ "libsuite: Not installed: it can only be installed together with packages whose dependencies cannot be met",
                        "suite-bin: Dependency not found: nowhere" }
        << QStringList();
    QTest::newRow("dependency present nowhere, strict")
        << QStringList() << QStringList{ "app 1; Depends: nowhere" } << strict << QStringList() << -3 << QStringList()
        << QStringList() << QStringList{ "app: Dependency not found: nowhere" };
    QTest::newRow("dependency present nowhere, tolerant")
        << QStringList() << QStringList{ "app 1; Depends: nowhere", "lib 1" } << tolerant << QStringList() << 0
        << QStringList{ "lib: lib 1" } << QStringList{ "app: Dependency not found: nowhere" } << QStringList();
    QTest::newRow("an unselected group's package is pulled in")
        << QStringList() << QStringList{ "app 1; Depends: helper (>= 1)", "helper 1", "extra 1" } << strict
        << QStringList{ "main: app", "extras: helper extra" } << 0 << QStringList{ "helper: helper 1", "app: app 1" }
        << QStringList{ "extra: " + unselected } << QStringList();
    QTest::newRow("a provider is pulled in where the real package is too old")
        << QStringList() << QStringList{ "app 1; Depends: api (>= 2)", "api 1", "impl-a 1; Provides: api (= 1)", "impl-b 1; Provides: api (= 2)" }
        << strict << QStringList{ "main: app", "extras: api impl-a impl-b" } << 0
        << QStringList{ "impl-b: impl-b 1", "app: app 1" }
        << QStringList{ "api: " + unselected, "impl-a: " + unselected } << QStringList();
    // The version decides whether a skipped package comes back: one that cannot help keeps its reason.
    QTest::newRow("an unselected package too old to help, tolerant")
        << QStringList() << QStringList{ "app 1; Depends: helper (>= 2)", "helper 1" } << tolerant
        << QStringList{ "main: app", "extras: helper" } << 0 << QStringList()
        << QStringList{ "app: Dependency not found: helper(\u2265 2)", "helper: " + unselected } << QStringList();
    QTest::newRow("everything up to date, upgrade only")
        << QStringList{ "app 2", "lib 1:1" } << QStringList{ "app 2", "lib 5" } << upgrade << QStringList() << 0
        << QStringList() << QStringList{ "app: " + older.arg("2"), "lib: " + older.arg("1:1") } << QStringList();
    QTest::newRow("everything up to date, full upgrade")
        << QStringList{ "app 2" } << QStringList{ "app 1", "new 1" } << full_upgrade << QStringList() << 0
        << QStringList{ "new: new 1" } << QStringList{ "app: " + older.arg("2") } << QStringList();
    QTest::newRow("everything up to date, overwrite")
        << QStringList{ "app 2" } << QStringList{ "app 1" } << strict << QStringList() << 0 << QStringList{ "app: app 1" }
        << QStringList() << QStringList();
    QTest::newRow("upgrade only skips what the system lacks")
        << QStringList{ "app 1" } << QStringList{ "app 2", "new 1" } << upgrade << QStringList() << 0
        << QStringList{ "app: app 2" } << QStringList{ "new: Redundant packages, no installation required" }
        << QStringList();
    QTest::newRow("a broken installed package is left out and repaired")
        << QStringList{ "broken 1; Depends: gone", "user 1; Depends: broken" } << QStringList{ "broken 2" }
        << lenient_upgrade << QStringList() << 0 << QStringList{ "broken: broken 2" } << QStringList() << QStringList();
    QTest::newRow("a broken installed package blocks")
        << QStringList{ "broken 1; Depends: gone" } << QStringList{ "broken 2" } << upgrade << QStringList() << -2
        << QStringList() << QStringList() << QStringList();
    QTest::newRow("own broken packages are never judged")
        << QStringList{ "pmu-agent 1; Depends: gone" } << QStringList{ "app 1" } << upgrade << QStringList() << 0
        << QStringList() << QStringList{ "app: Redundant packages, no installation required" } << QStringList();
}

void TestZeTaskDeb822DependencyFittingV2Sandbox::fitting()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, packages);
    QFETCH(Options, options);
    QFETCH(QStringList, groups);
    QFETCH(int, code);
    QFETCH(QStringList, queue);
    QFETCH(QStringList, reasons);
    QFETCH(QStringList, faults);

    install_status(installed);
    QSharedPointer<zemo::ZePatch> patch(new zemo::ZePatch);
    zemo::ZeProjectData &project = patch->data().full_part;
    patch->data().unlocked = true;
    project.install_mode = ZeMetaType::InstallMode(options.mode);
    project.install_as_many_packages_as_possible = options.tolerant;
    project.block_installation_on_unhealthy_environment = options.blocking;
    for (const ZePackageData &package : zefixture::package_records(packages))
        project.map_md5sum_package.insert(package.md5sum, package);
    QStringList selected;
    for (const QString &line : groups) {
        zemo::ZeGroupData group;
        group.name = line.section(QLatin1Char(':'), 0, 0);
        const QStringList sources = line.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        group.sources = QSet<QString>(sources.cbegin(), sources.cend());
        project.map_name_group.insert(group.name, group);
        if (selected.isEmpty())
            selected << group.name;
    }

    ZeTask_Deb822DependencyFittingV2 task(patch, ZeTask_Deb822DependencyFittingV2::fitting_mode);
    task.set_package_groups(selected);
    task.start();
    QVERIFY(task.wait(60000));
    QCOMPARE(task.code(), code);
    QCOMPARE(queue_lines(task.install_queue()), queue);
    QCOMPARE(fault_lines(task.skip_reasons()), reasons);
    QCOMPARE(fault_lines(task.fitting_faults()), faults);
}

void TestZeTaskDeb822DependencyFittingV2Sandbox::checkMode_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<bool>("blocking");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("faults");

    const QStringList healthy{ "lib 1", "app 1; Depends: lib (>= 1)" };
    const QStringList broken{ "lib 1", "app 1; Depends: lib (>= 2)", "user 1; Depends: app" };
    QTest::newRow("healthy") << healthy << true << 0 << QStringList();
    QTest::newRow("broken, blocking") << broken << true << -2 << QStringList{ "app: Dependency not found: lib(\u2265 2)" };
    QTest::newRow("broken, not blocking") << broken << false << -1
                                          << QStringList{ "app: Dependency not found: lib(\u2265 2)" };
    QTest::newRow("half-configured") << QStringList{ "!half 1" } << false << -1
                                     << QStringList{ "half: dpkg left its work on this package unfinished; let dpkg finish it "
                                                     "first: dpkg --configure -a" };
    QTest::newRow("a first installation dpkg took back") << QStringList{ "lib 1", "!gone" } << true << 0 << QStringList();
}

void TestZeTaskDeb822DependencyFittingV2Sandbox::checkMode()
{
    QFETCH(QStringList, installed);
    QFETCH(bool, blocking);
    QFETCH(int, code);
    QFETCH(QStringList, faults);

    install_status(installed);
    QSharedPointer<zemo::ZePatch> patch(new zemo::ZePatch);
    patch->data().unlocked = true;
    patch->data().full_part.block_installation_on_unhealthy_environment = blocking;
    ZeTask_Deb822DependencyFittingV2 task(patch, ZeTask_Deb822DependencyFittingV2::check_mode);
    task.start();
    QVERIFY(task.wait(60000));
    QCOMPARE(task.code(), code);
    QCOMPARE(task.message().isEmpty(), code == 0);
    QCOMPARE(fault_lines(task.environment_faults()), faults);
}

void TestZeTaskDeb822DependencyFittingV2Sandbox::generatedChainsFitOneLinkARound_data()
{
    QTest::addColumn<bool>("againstNameOrder");
    QTest::newRow("each package depends on the next name") << true;
    QTest::newRow("each package depends on the previous name") << false;
}

// Three chains of versioned dependencies. Tried in name order, a chain that runs against it
// fits one link a round, the deepest first; one that runs along it fits whole in the first
// round.
void TestZeTaskDeb822DependencyFittingV2Sandbox::generatedChainsFitOneLinkARound()
{
    QFETCH(bool, againstNameOrder);
    const int chains = 3;
    const int depth = 150;
    const auto name = [](int chain, int link) {
        return QStringLiteral("c%1-%2").arg(chain).arg(link, 3, 10, QLatin1Char('0'));
    };
    QStringList specs;
    for (int chain = 0; chain < chains; ++chain) {
        for (int link = 0; link < depth; ++link) {
            const int needed = againstNameOrder ? link + 1 : link - 1;
            QString spec = name(chain, link) + QStringLiteral(" 1.0");
            if (needed >= 0 && needed < depth)
                spec += QStringLiteral("; Depends: %1 (>= 1.0)").arg(name(chain, needed));
            specs << spec;
        }
    }
    // The queue: against name order one link of each chain a round, from the last link
    // back; along it every chain in name order.
    QStringList expected;
    for (int step = 0; step < chains * depth; ++step) {
        const QString package = againstNameOrder ? name(step % chains, depth - 1 - step / chains)
                                                 : name(step / depth, step % depth);
        expected << package + QStringLiteral(": ") + package + QStringLiteral(" 1.0");
    }

    install_status(QStringList());
    QSharedPointer<zemo::ZePatch> patch(new zemo::ZePatch);
    patch->data().unlocked = true;
    for (const ZePackageData &package : zefixture::package_records(specs))
        patch->data().full_part.map_md5sum_package.insert(package.md5sum, package);
    ZeTask_Deb822DependencyFittingV2 task(patch, ZeTask_Deb822DependencyFittingV2::fitting_mode);
    task.start();
    QVERIFY(task.wait(120000));
    QCOMPARE(task.code(), 0);
    QCOMPARE(queue_lines(task.install_queue()), expected);
    QVERIFY(task.skip_reasons().isEmpty());

    QStringList rounds;
    for (const zemo::ZeTaskLog &entry : task.logs()) {
        if (entry.text.startsWith(QStringLiteral("Starting the ")))
            rounds << entry.text;
    }
    const int roundCount = againstNameOrder ? depth : 1;
    QCOMPARE(rounds.size(), roundCount);
    QCOMPARE(rounds.first(), QStringLiteral("Starting the 1 round of the fitting process with %1 groups of source "
                                            "packages remaining to be fitted.").arg(chains * depth));
    QCOMPARE(rounds.last(), QStringLiteral("Starting the %1 round of the fitting process with %2 groups of source "
                                           "packages remaining to be fitted.").arg(roundCount).arg(againstNameOrder ? chains : chains * depth));
}

QTEST_GUILESS_MAIN(TestZeTaskDeb822DependencyFittingV2Sandbox)
#include "tst_zetask_deb822dependencyfittingv2_sandbox.moc"
