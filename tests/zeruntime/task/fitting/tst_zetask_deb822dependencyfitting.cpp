#include "support/zepackagefixture.h"
#include "model/zepatch.h"
#include "task/fitting/zetask_deb822dependencyfitting.h"

#include <QtTest>

using zefixture::package_records;
using zemo::ZeMetaType;
using zemo::ZePackageData;
using zemo::ZePackageReasons;
using zemo::ZeTask_Deb822DependencyFitting;

namespace {

struct Tables
{
    ZeTask_Deb822DependencyFitting::SourceTable sources;
    ZeTask_Deb822DependencyFitting::NameTable names;
    ZeTask_Deb822DependencyFitting::ProvidesTable provides;
};

// The tables of an installed system holding the packages, as the run builds them.
Tables tables_of(const QStringList &specs)
{
    Tables tables;
    for (const ZePackageData &package : package_records(specs)) {
        tables.sources[package.source].append(package);
        tables.names.insert(package.name, package);
        for (const QList<zemo::ZeLimitData> &group : package.provides) {
            for (const zemo::ZeLimitData &term : group)
                tables.provides[term.package_name].insert(package.name, term.limit_version);
        }
    }
    return tables;
}

// "name: text" per fault, sorted, so that unordered maps compare.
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

QStringList name_lines(const Tables &tables)
{
    QStringList lines;
    for (auto it = tables.names.cbegin(); it != tables.names.cend(); ++it)
        lines << it.key() + QLatin1Char(' ') + it->version;
    for (auto it = tables.sources.cbegin(); it != tables.sources.cend(); ++it) {
        QStringList members;
        for (const ZePackageData &package : it.value())
            members << package.name + QLatin1Char(' ') + package.version;
        lines << QStringLiteral("[%1] %2").arg(it.key(), members.join(QStringLiteral(", ")));
    }
    for (auto it = tables.provides.cbegin(); it != tables.provides.cend(); ++it) {
        for (auto provider = it->cbegin(); provider != it->cend(); ++provider)
            lines << QStringLiteral("~%1 %2 %3").arg(it.key(), provider.key(), provider.value()).trimmed();
    }
    lines.sort();
    return lines;
}

QSharedPointer<zemo::ZePatch> patch_with(ZeMetaType::InstallMode mode)
{
    QSharedPointer<zemo::ZePatch> patch(new zemo::ZePatch);
    patch->data().unlocked = true;
    patch->data().full_part.install_mode = mode;
    return patch;
}

}

class TestZeTaskDeb822DependencyFitting : public QObject
{
    Q_OBJECT

private slots:
    void relationCheck_data();
    void relationCheck();
    void stopAtFirstFaultKeepsOneFault();
    void mergingByInstallMode_data();
    void mergingByInstallMode();
    void missingPatchFailsTheRun();
};

void TestZeTaskDeb822DependencyFitting::relationCheck_data()
{
    QTest::addColumn<QStringList>("packages");
    QTest::addColumn<bool>("consistent");
    QTest::addColumn<QStringList>("faults");

    const QString app = QStringLiteral("app 1; Depends: a | b (>= 2)");
    QTest::newRow("empty system") << QStringList() << true << QStringList();
    QTest::newRow("any alternative at its version") << QStringList{app, "b 2"} << true << QStringList();
    QTest::newRow("every alternative missed")
        << QStringList{app, "b 1.9"} << false << QStringList{"app: Dependency not found: a | b(\u2265 2)"};
    QTest::newRow("pre-dependency") << QStringList{"app 1; Pre-Depends: lib (= 2)", "lib 1"} << false
                                    << QStringList{"app: Dependency not found: lib(= 2)"};
    // As dpkg sees it: a provider counts even where a real package of the name is too old.
    QTest::newRow("a provider meets what the real package misses")
        << QStringList{"app 1; Depends: api (>= 2)", "api 1", "impl 1; Provides: api (= 3)"} << true << QStringList();
    // As dpkg sees it: a name provided without a version meets only dependencies without one.
    QTest::newRow("an unversioned provide meets no versioned dependency")
        << QStringList{"app 1; Depends: api (>= 2)", "impl 2.5; Provides: api"} << false
        << QStringList{"app: Dependency not found: api(\u2265 2)"};
    QTest::newRow("an unversioned provide meets an unversioned dependency")
        << QStringList{"app 1; Depends: api", "impl 2.5; Provides: api"} << true << QStringList();
    // Any one of several providers meets a dependency, whichever was entered last.
    QTest::newRow("the first of two providers meets")
        << QStringList{"app 1; Depends: api (>= 2)", "impl-b 1; Provides: api (= 2)", "impl-a 1; Provides: api (= 1)"} << true
        << QStringList();
    QTest::newRow("a versioned provider meets beside an unversioned one")
        << QStringList{"app 1; Depends: api (>= 2)", "impl-b 1; Provides: api (= 2)", "impl-a 1; Provides: api"} << true
        << QStringList();
    QTest::newRow("no provider meets")
        << QStringList{"app 1; Depends: api (>= 2)", "impl-b 1; Provides: api (= 1)", "impl-a 1; Provides: api"} << false
        << QStringList{"app: Dependency not found: api(\u2265 2)"};
    QTest::newRow("a package never conflicts with itself")
        << QStringList{"app 1; Conflicts: app; Breaks: app (<< 5)"} << true << QStringList();
    QTest::newRow("conflicts never match a virtual name")
        << QStringList{"app 1; Conflicts: api", "impl 1; Provides: api"} << true << QStringList();
    QTest::newRow("conflict and breaks at their versions")
        << QStringList{"app 1; Conflicts: old (<< 2); Breaks: plugin | other", "old 1", "plugin 3"} << false
        << QStringList{"app: Conflict detected: old(< 2)", "app: Conflict detected: plugin | other"};
    QTest::newRow("the system's own packages are judged")
        << QStringList{"pmu-tool 1; Depends: nowhere"} << false << QStringList{"pmu-tool: Dependency not found: nowhere"};
    QTest::newRow("an invalid package is judged on")
        << QStringList{"!bad 1; Depends: gone", "good 1"} << false
        << QStringList{"bad: Dependency not found: gone", "bad: Invalid Package"};
}

void TestZeTaskDeb822DependencyFitting::relationCheck()
{
    QFETCH(QStringList, packages);
    QFETCH(bool, consistent);
    QFETCH(QStringList, faults);
    ZeTask_Deb822DependencyFitting task(patch_with(ZeMetaType::IM_OverwriteInstallation), false);
    const Tables tables = tables_of(packages);
    zemo::ZeRelationList unmet;
    zemo::ZeRelationList conflicting;
    ZePackageReasons found;
    QCOMPARE(task.check_relations(tables.names, tables.provides, unmet, conflicting, found, false), consistent);
    QCOMPARE(fault_lines(found), faults);
    QCOMPARE(unmet.size(), faults.filter(QStringLiteral("Dependency not found")).size());
    QCOMPARE(conflicting.size(), faults.filter(QStringLiteral("Conflict detected")).size());
}

void TestZeTaskDeb822DependencyFitting::stopAtFirstFaultKeepsOneFault()
{
    ZeTask_Deb822DependencyFitting task(patch_with(ZeMetaType::IM_OverwriteInstallation), false);
    const Tables tables = tables_of({"a 1; Depends: x; Conflicts: b", "b 1; Depends: y", "!c 1"});
    ZePackageReasons found;
    QVERIFY(!task.check_relations_only(tables.names, tables.provides, found, true));
    QCOMPARE(fault_lines(found).size(), 1);
    found.clear();
    QVERIFY(!task.check_relations_only(tables.names, tables.provides, found, false));
    QCOMPARE(fault_lines(found).size(), 4);
}

void TestZeTaskDeb822DependencyFitting::mergingByInstallMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QStringList>("skipped");

    const int overwrite = ZeMetaType::IM_OverwriteInstallation;
    const int upgrade = ZeMetaType::IM_UpgradeOnly;
    const int full = ZeMetaType::IM_FullUpgrade;
    QTest::newRow("overwrite replaces an older package too")
        << overwrite << QStringList{"app 2"} << QStringList{"app 1"} << QStringList{"[app] app 1", "app 1"} << QStringList();
    QTest::newRow("overwrite skips a package its source lacks")
        << overwrite << QStringList{"app 1"} << QStringList{"new 1; Source: app", "other 1"}
        << QStringList{"[app] app 1", "[other] ", "app 1"} << QStringList{"new", "other"};
    QTest::newRow("upgrade only takes newer versions")
        << upgrade << QStringList{"app 1", "lib 2"} << QStringList{"app 1:0.1", "lib 2", "new 1"}
        << QStringList{"[app] app 1:0.1", "[lib] lib 2", "[new] ", "app 1:0.1", "lib 2"} << QStringList{"lib", "new"};
    QTest::newRow("full upgrade adds what the source lacks")
        << full << QStringList{"app 2"} << QStringList{"app 1", "new 1; Provides: api"}
        << QStringList{"[app] app 2", "[new] new 1", "app 2", "new 1", "~api new"} << QStringList{"app"};
    // The same name in another source counts as missing from the candidate's source.
    QTest::newRow("same name in another source")
        << full << QStringList{"lib 1; Source: a"} << QStringList{"lib 2; Source: b"}
        << QStringList{"[a] lib 1", "[b] lib 2", "lib 2"} << QStringList();
    QTest::newRow("replacing drops only the names the old package provided itself")
        << overwrite << QStringList{"mta-a 1; Provides: mta, smtp (= 4)", "mta-b 1; Provides: mta"}
        << QStringList{"mta-a 2; Provides: smtp"}
        << QStringList{"[mta-a] mta-a 2", "[mta-b] mta-b 1", "mta-a 2", "mta-b 1", "~mta mta-b", "~smtp mta-a"} << QStringList();
    QTest::newRow("a later candidate is judged against an earlier one")
        << upgrade << QStringList{"app 1"} << QStringList{"app 3", "app 2"} << QStringList{"[app] app 3", "app 3"}
        << QStringList{"app"};
}

void TestZeTaskDeb822DependencyFitting::mergingByInstallMode()
{
    QFETCH(int, mode);
    QFETCH(QStringList, installed);
    QFETCH(QStringList, candidates);
    QFETCH(QStringList, tables);
    QFETCH(QStringList, skipped);
    ZeTask_Deb822DependencyFitting task(patch_with(ZeMetaType::InstallMode(mode)), false);
    Tables merged = tables_of(installed);
    QSet<ZePackageData> left_out;
    QVERIFY(task.compile_environment(package_records(candidates), merged.sources, merged.names, merged.provides, left_out));
    QCOMPARE(name_lines(merged), tables);
    QStringList names;
    for (const ZePackageData &package : qAsConst(left_out))
        names << package.name;
    names.sort();
    QCOMPARE(names, skipped);
}

void TestZeTaskDeb822DependencyFitting::missingPatchFailsTheRun()
{
    ZeTask_Deb822DependencyFitting task(QSharedPointer<zemo::ZePatch>(), false);
    task.start();
    QVERIFY(task.wait(60000));
    QCOMPARE(task.code(), -1);
    QVERIFY(task.install_groups().isEmpty());
}

QTEST_GUILESS_MAIN(TestZeTaskDeb822DependencyFitting)
#include "tst_zetask_deb822dependencyfitting.moc"
