#include "task/fitting/zetask_deb822dependencyfittingv2.h"
#include "deb822/deb822multiarch.h"
#include "model/zepatch.h"
#include "support/zepackagefixture.h"

#include <QtTest>

using zefixture::package_record;
using zefixture::package_records;
using zemo::FittingLookupTables;
using zemo::ZeMetaType;
using zemo::ZePackageData;
using zemo::ZePackageSet;
using zemo::ZePackageReasons;
using zemo::ZeTask_Deb822DependencyFittingV2;

namespace {

ZePackageSet package_set(const QStringList &specs)
{
    const QList<ZePackageData> packages = package_records(specs);
    return ZePackageSet(packages.cbegin(), packages.cend());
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

}

class TestZeTaskDeb822DependencyFittingV2 : public QObject
{
    Q_OBJECT

private slots:
    void relationCheck_data();
    void relationCheck();
    void dependencyFaultsHoldEachOrGroupOnce();
    void enteringANewVersionReplacesTheInstalledOne();
    void withdrawingTakesOutWhatDpkgTakesAway_data();
    void withdrawingTakesOutWhatDpkgTakesAway();
    void trialsAgreeWithTheFullCheck_data();
    void trialsAgreeWithTheFullCheck();
    void judging_data();
    void judging();
    void unselectedGroupIsSkippedBeforeForcedInstallation();
    void missingPatchFailsTheRun();

private:
    QSharedPointer<zemo::ZePatch> patch_with(ZeMetaType::InstallMode mode, const QStringList &specs);
};

QSharedPointer<zemo::ZePatch> TestZeTaskDeb822DependencyFittingV2::patch_with(ZeMetaType::InstallMode mode,
                                                                             const QStringList &specs)
{
    QSharedPointer<zemo::ZePatch> patch(new zemo::ZePatch);
    patch->data().unlocked = true;
    patch->data().full_part.install_mode = mode;
    for (const ZePackageData &package : package_records(specs))
        patch->data().full_part.map_md5sum_package.insert(package.md5sum, package);
    return patch;
}

void TestZeTaskDeb822DependencyFittingV2::relationCheck_data()
{
    QTest::addColumn<QStringList>("packages");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("consistent");
    QTest::addColumn<QStringList>("faults");

    const QString app = QStringLiteral("app 1; Depends: a | b (>= 2)");
    QTest::newRow("first alternative, any version") << QStringList{ app, "a 0.1" } << false << true << QStringList();
    QTest::newRow("second alternative at its version") << QStringList{ app, "b 2" } << false << true << QStringList();
    QTest::newRow("second alternative too old")
        << QStringList{ app, "b 1.9" } << false << false << QStringList{ "app: Dependency not found: a | b(\u2265 2)" };
    QTest::newRow("provided at a version") << QStringList{ app, "c 1; Provides: b (= 2)" } << false << true
                                          << QStringList();
    QTest::newRow("provided without version meets no versioned alternative")
        << QStringList{ app, "c 3; Provides: b" } << false << false << QStringList{ "app: Dependency not found: a | b(\u2265 2)" };
    QTest::newRow("provided without version meets an unversioned dependency")
        << QStringList{ "app 1; Depends: b", "c 3; Provides: b" } << false << true << QStringList();
    QTest::newRow("provided where the real package is too old")
        << QStringList{ app, "b 1", "c 1; Provides: b (= 2)" } << false << true << QStringList();
    QTest::newRow("provided too old") << QStringList{ app, "c 1; Provides: b (= 1)" } << false << false
                                     << QStringList{ "app: Dependency not found: a | b(\u2265 2)" };
    // One version per name could meet only one of the two.
    QTest::newRow("two providers meet two dependents each")
        << QStringList{ "new 1; Depends: api (>= 3)", "old 1; Depends: api (<< 2)", "impl-a 1; Provides: api (= 1)",
                        "impl-b 1; Provides: api (= 3)" }
        << false << true << QStringList();
    QTest::newRow("pre-dependency missing") << QStringList{ "app 1; Pre-Depends: base (>> 1)" } << false << false
                                           << QStringList{ "app: Dependency not found: base(> 1)" };
    QTest::newRow("conflict with own and provided name")
        << QStringList{ "exim 1; Provides: mta; Conflicts: mta, exim" } << false << true << QStringList();
    QTest::newRow("conflict with a name only another provides")
        << QStringList{ "app 1; Conflicts: mta", "exim 1; Provides: mta" } << false << false
        << QStringList{ "app: Conflict detected: mta" };
    QTest::newRow("breaks a name another provides at a version in range")
        << QStringList{ "app 1; Breaks: api (<< 2)", "impl 1; Provides: api (= 1)" } << false << false
        << QStringList{ "app: Conflict detected: api(< 2)" };
    QTest::newRow("versioned conflict with a name provided without a version")
        << QStringList{ "app 1; Conflicts: api (<< 2)", "impl 1; Provides: api" } << false << true << QStringList();
    QTest::newRow("two providers that conflict with the name they provide")
        << QStringList{ "exim 1; Provides: mta; Conflicts: mta", "postfix 1; Provides: mta; Conflicts: mta" } << false << false
        << QStringList{ "exim: Conflict detected: mta", "postfix: Conflict detected: mta" };
    QTest::newRow("conflict in range") << QStringList{ "app 1; Conflicts: old (<< 2)", "old 1" } << false << false
                                      << QStringList{ "app: Conflict detected: old(< 2)" };
    QTest::newRow("conflict out of range") << QStringList{ "app 1; Conflicts: old (<< 2)", "old 2" } << false << true
                                          << QStringList();
    QTest::newRow("breaks") << QStringList{ "app 1; Breaks: lib (<= 1)", "lib 1" } << false << false
                            << QStringList{ "app: Conflict detected: lib(\u2264 1)" };
    QTest::newRow("own packages never judged")
        << QStringList{ "!pmu-tool 1; Depends: nowhere; Conflicts: app", "app 1" } << false << true << QStringList();
    QTest::newRow("invalid with missing dependency")
        << QStringList{ "!app 1; Depends: nowhere" } << false << false
        << QStringList{ "app: Dependency not found: nowhere", "app: Invalid Package" };
    QTest::newRow("invalid, stop at first") << QStringList{ "!app 1; Depends: nowhere" } << true << false
                                            << QStringList{ "app: Invalid Package" };
    // One instance per name and architecture, each relation met by the instances dpkg takes.
    const QString amd64_app = QStringLiteral("app 1; Architecture: amd64; Depends: ");
    QTest::newRow("plain name: another architecture's instance")
        << QStringList{ amd64_app + "lib", "lib 1; Architecture: i386" } << false << false
        << QStringList{ "app: Dependency not found: lib" };
    QTest::newRow("plain name: an architecture all package counts as native")
        << QStringList{ "app 1; Architecture: i386; Depends: lib", "lib 1" } << false << false
        << QStringList{ "app: Dependency not found: lib" };
    QTest::newRow("plain name: any architecture of a Multi-Arch: foreign package")
        << QStringList{ amd64_app + "lib", "lib 1; Architecture: i386; Multi-Arch: foreign" } << false << true << QStringList();
    QTest::newRow("plain name: a provider of another architecture")
        << QStringList{ amd64_app + "api", "impl 1; Architecture: i386; Provides: api" } << false << false
        << QStringList{ "app: Dependency not found: api" };
    QTest::newRow(":any met by a Multi-Arch: allowed package")
        << QStringList{ amd64_app + "lib:any", "lib 1; Architecture: i386; Multi-Arch: allowed" } << false << true << QStringList();
    QTest::newRow(":any of a package that is not Multi-Arch: allowed")
        << QStringList{ amd64_app + "lib:any", "lib 1; Architecture: amd64" } << false << false
        << QStringList{ "app: Dependency not found: lib:any" };
    QTest::newRow(":any of a Multi-Arch: foreign package")
        << QStringList{ amd64_app + "lib:any", "lib 1; Architecture: amd64; Multi-Arch: foreign" } << false << false
        << QStringList{ "app: Dependency not found: lib:any" };
    QTest::newRow(":ARCH met by that architecture's instance")
        << QStringList{ amd64_app + "lib:i386 (>= 1:1.2~rc1)", "lib 1:1.2; Architecture: i386; Multi-Arch: same",
                        "lib 1:1.2; Architecture: amd64; Multi-Arch: same" }
        << false << true << QStringList();
    QTest::newRow(":ARCH not met by another architecture's instance")
        << QStringList{ amd64_app + "lib:i386", "lib 1; Architecture: amd64; Multi-Arch: foreign" } << false << false
        << QStringList{ "app: Dependency not found: lib:i386" };
    QTest::newRow("Multi-Arch: same instances at two versions")
        << QStringList{ "lib 2; Architecture: amd64; Multi-Arch: same", "lib 1; Architecture: i386; Multi-Arch: same" } << false
        << false
        << QStringList{ "lib: Multi-Arch: same instances must be at one version; dpkg configures none of them otherwise. Also "
                        "needed: lib:amd64(= 1)",
                        "lib: Multi-Arch: same instances must be at one version; dpkg configures none of them otherwise. Also "
                        "needed: lib:i386(= 2)" };
    QTest::newRow("a plain conflict hits every architecture")
        << QStringList{ "app 1; Architecture: amd64; Conflicts: t", "t 1; Architecture: i386" } << false << false
        << QStringList{ "app: Conflict detected: t" };
    QTest::newRow("Multi-Arch: same instances conflicting with the name they provide")
        << QStringList{ "mta 1; Architecture: amd64; Multi-Arch: same; Provides: v; Conflicts: v",
                        "mta 1; Architecture: i386; Multi-Arch: same; Provides: v; Conflicts: v" }
        << false << true << QStringList();
    QTest::newRow("every fault without stop")
        << QStringList{ "app 1; Depends: x, y; Conflicts: lib", "lib 1" } << false << false
        << QStringList{ "app: Conflict detected: lib", "app: Dependency not found: x", "app: Dependency not found: y" };
}

void TestZeTaskDeb822DependencyFittingV2::relationCheck()
{
    QFETCH(QStringList, packages);
    QFETCH(bool, stop);
    QFETCH(bool, consistent);
    QFETCH(QStringList, faults);

    ZeTask_Deb822DependencyFittingV2 task(QSharedPointer<zemo::ZePatch>(), ZeTask_Deb822DependencyFittingV2::check_mode);
    FittingLookupTables tables;
    QVERIFY(task.build_lookup_tables(package_set(packages), tables));
    ZePackageReasons texts;
    QCOMPARE(task.check_relations_only(tables, texts, stop), consistent);
    if (stop)
        QCOMPARE(fault_lines(texts).size(), 1);
    QCOMPARE(fault_lines(texts), faults);
}

void TestZeTaskDeb822DependencyFittingV2::dependencyFaultsHoldEachOrGroupOnce()
{
    ZeTask_Deb822DependencyFittingV2 task(QSharedPointer<zemo::ZePatch>(), ZeTask_Deb822DependencyFittingV2::check_mode);
    FittingLookupTables tables;
    QVERIFY(task.build_lookup_tables(package_set({ "app 1; Depends: x | y, z; Pre-Depends: x | y; Conflicts: q",
                                                   "q 1" }),
                                     tables));
    zemo::ZePackageRelations dependencies;
    zemo::ZePackageRelations conflicts;
    ZePackageReasons texts;
    QVERIFY(!task.check_relations(tables, dependencies, conflicts, texts, false));
    const ZePackageData app = tables.packages_by_name.value("app").value(0);
    QCOMPARE(dependencies.value(app), app.depends);
    QCOMPARE(conflicts.value(app), app.depends_conflicts);
}

void TestZeTaskDeb822DependencyFittingV2::enteringANewVersionReplacesTheInstalledOne()
{
    ZeTask_Deb822DependencyFittingV2 task(QSharedPointer<zemo::ZePatch>(), ZeTask_Deb822DependencyFittingV2::check_mode);
    FittingLookupTables installed;
    QVERIFY(task.build_lookup_tables(package_set({ "libfoo1 1; Source: foo; Provides: foo-api (= 1)",
                                                   "foo-utils 1; Source: foo", "bar 1" }),
                                     installed));
    FittingLookupTables target = installed;
    QVERIFY(task.build_lookup_tables(package_set({ "libfoo1 2; Source: foo; Provides: foo-api" }), target));

    const QList<ZePackageData> libfoo = target.packages_by_name.value("libfoo1");
    QCOMPARE(libfoo.size(), 1);
    QCOMPARE(libfoo.first().version, QString("2"));
    QCOMPARE(target.packages_by_source.value("foo").size(), 2);
    QCOMPARE(target.provider_by_name.value("foo-api").keys(), QList<QString>{ "libfoo1:all" });
    QCOMPARE(target.provider_by_name.value("foo-api").value("libfoo1:all").version, QString("2"));
    // The copy it started from is left as it was.
    QCOMPARE(installed.packages_by_name.value("libfoo1").value(0).version, QString("1"));
    QCOMPARE(installed.provider_by_name.value("foo-api").value("libfoo1:all").version, QString("1"));
}

void TestZeTaskDeb822DependencyFittingV2::withdrawingTakesOutWhatDpkgTakesAway_data()
{
    // The installed packages, the package whose arrival is weighed, and the instances left of the
    // installed ones ("name:arch version").
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<QStringList>("left");
    const QStringList foo{ "libfoo1 1; Source: foo; Provides: foo-api", "foo-utils 1; Source: foo", "bar 1; Provides: foo-api (= 2)" };
    QTest::newRow("the installed version, whatever source either names")
        << foo << "libfoo1 9; Source: other" << QStringList{ "bar:all 1", "foo-utils:all 1" };
    QTest::newRow("nothing of another name") << foo << "libfoo2 9; Source: foo"
                                            << QStringList{ "bar:all 1", "foo-utils:all 1", "libfoo1:all 1" };
    const QStringList pair{ "lib 1; Architecture: amd64; Multi-Arch: same", "lib 1; Architecture: i386; Multi-Arch: same" };
    QTest::newRow("one instance of a Multi-Arch: same pair") << pair << "lib 2; Architecture: amd64; Multi-Arch: same"
                                                            << QStringList{ "lib:i386 1" };
    QTest::newRow("an instance that is not Multi-Arch: same crossgraded")
        << QStringList{ "tool 1; Architecture: amd64" } << "tool 2; Architecture: i386" << QStringList();
    QTest::newRow("a package the new one conflicts with and replaces by name")
        << QStringList{ "old 1", "dep 1; Depends: old" } << "new 2; Conflicts: old; Replaces: old; Provides: old"
        << QStringList{ "dep:all 1" };
    QTest::newRow("an installed package that conflicts with the new one it replaces")
        << QStringList{ "old 1; Conflicts: new" } << "new 2; Replaces: old" << QStringList();
    QTest::newRow("a conflict without Replaces stays") << QStringList{ "old 1" } << "new 2; Conflicts: old"
                                                      << QStringList{ "old:all 1" };
    QTest::newRow("Replaces without a conflict leaves it") << QStringList{ "old 1" } << "new 2; Replaces: old"
                                                           << QStringList{ "old:all 1" };
    QTest::newRow("Replaces of a virtual name removes no provider")
        << QStringList{ "exim 1; Provides: mta; Conflicts: mta" } << "postfix 1; Provides: mta; Conflicts: mta; Replaces: mta"
        << QStringList{ "exim:all 1" };
    QTest::newRow("a conflict through a provided name with Replaces by name")
        << QStringList{ "exim 1; Provides: mta" } << "postfix 1; Conflicts: mta; Replaces: exim" << QStringList();
    QTest::newRow("an essential package is never removed")
        << QStringList{ "old 1; Essential: yes" } << "new 2; Conflicts: old; Replaces: old" << QStringList{ "old:all 1" };
    QTest::newRow("a package it conflicts with and replaces, installed for two architectures")
        << pair << "new 2; Architecture: amd64; Conflicts: lib; Replaces: lib" << QStringList{ "lib:amd64 1", "lib:i386 1" };
}

void TestZeTaskDeb822DependencyFittingV2::withdrawingTakesOutWhatDpkgTakesAway()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, incoming);
    QFETCH(QStringList, left);
    ZeTask_Deb822DependencyFittingV2 task(QSharedPointer<zemo::ZePatch>(), ZeTask_Deb822DependencyFittingV2::check_mode);
    FittingLookupTables tables;
    QVERIFY(task.build_lookup_tables(package_set(installed), tables));
    QVERIFY(task.withdraw_from_tables(package_set({ incoming }), tables));
    QStringList instances;
    for (const ZePackageData &package : tables.instances())
        instances << zemo::Deb822MultiArch::instance_name(package) + ' ' + package.version;
    instances.sort();
    QCOMPARE(instances, left);
    // What is gone provides nothing any more.
    for (auto it = tables.provider_by_name.cbegin(); it != tables.provider_by_name.cend(); ++it) {
        for (const ZePackageData &provider : it.value())
            QVERIFY2(tables.instances().contains(provider), qPrintable(provider.name));
    }
}

void TestZeTaskDeb822DependencyFittingV2::trialsAgreeWithTheFullCheck_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QList<QStringList>>("groups"); // tried in order, each one entered when it fits
    QTest::addColumn<QList<bool>>("verdicts");

    QTest::newRow("a new version meets its dependents")
        << QStringList{ "lib 1", "app 1; Depends: lib (>= 1)" } << QList<QStringList>{ { "lib 2" } } << QList<bool>{ true };
    QTest::newRow("a new version breaks a dependent")
        << QStringList{ "lib 1", "app 1; Depends: lib (<< 2)" } << QList<QStringList>{ { "lib 2" } } << QList<bool>{ false };
    QTest::newRow("a replaced provider no longer provides")
        << QStringList{ "mta-a 1; Provides: mta", "mail 1; Depends: mta" } << QList<QStringList>{ { "mta-a 2" } }
        << QList<bool>{ false };
    QTest::newRow("a provided version raised")
        << QStringList{ "impl 1; Provides: api (= 1)", "user 1; Depends: api (>= 2)" }
        << QList<QStringList>{ { "other 1" }, { "impl 2; Provides: api (= 2)" } } << QList<bool>{ false, true };
    QTest::newRow("a replaced provider leaves the other provider")
        << QStringList{ "mta-a 1; Provides: mta", "mta-b 1; Provides: mta", "mail 1; Depends: mta" }
        << QList<QStringList>{ { "mta-a 2" } } << QList<bool>{ true };
    QTest::newRow("a second provider at a lower version")
        << QStringList{ "impl-a 1; Provides: api (= 2)", "user 1; Depends: api (>= 2)" }
        << QList<QStringList>{ { "impl-b 1; Provides: api (= 1)" } } << QList<bool>{ true };
    QTest::newRow("a second provider without a version")
        << QStringList{ "impl-a 1; Provides: api (= 2)", "user 1; Depends: api (>= 2)" }
        << QList<QStringList>{ { "impl-b 1; Provides: api" } } << QList<bool>{ true };
    QTest::newRow("the group conflicts with an installed package")
        << QStringList{ "old 1" } << QList<QStringList>{ { "new 1; Conflicts: old" } } << QList<bool>{ false };
    QTest::newRow("an installed package breaks the group's name")
        << QStringList{ "old 1; Breaks: new (<< 2)" } << QList<QStringList>{ { "new 1" }, { "new 2" } }
        << QList<bool>{ false, true };
    QTest::newRow("the group provides a name an installed package conflicts with")
        << QStringList{ "app 1; Conflicts: virt" } << QList<QStringList>{ { "impl 1; Provides: virt" }, { "other 1" } }
        << QList<bool>{ false, true };
    QTest::newRow("the group conflicts with a name an installed package provides")
        << QStringList{ "impl 1; Provides: virt" } << QList<QStringList>{ { "app 1; Conflicts: virt" } } << QList<bool>{ false };
    QTest::newRow("the only provider of a name upgraded, conflicting with it as before")
        << QStringList{ "mta-a 1; Provides: mta; Conflicts: mta", "mail 1; Depends: mta" }
        << QList<QStringList>{ { "mta-a 2; Provides: mta; Conflicts: mta" } } << QList<bool>{ true };
    QTest::newRow("a replaced provider no longer conflicts")
        << QStringList{ "impl 1; Provides: virt", "app 1; Conflicts: virt" } << QList<QStringList>{ { "impl 2" } }
        << QList<bool>{ true };
    QTest::newRow("the group's own dependency is missing")
        << QStringList() << QList<QStringList>{ { "app 1; Depends: nowhere" } } << QList<bool>{ false };
    QTest::newRow("a faulty environment stays faulty until repaired")
        << QStringList{ "broken 1; Depends: gone" } << QList<QStringList>{ { "other 1" }, { "gone 1" }, { "other 1" } }
        << QList<bool>{ false, true, true };
    QTest::newRow("the group replaces the faulty package")
        << QStringList{ "broken 1; Depends: gone" } << QList<QStringList>{ { "broken 2" } } << QList<bool>{ true };
    QTest::newRow("groups build on the groups entered before them")
        << QStringList() << QList<QStringList>{ { "app 1; Depends: lib" }, { "lib 1" }, { "app 1; Depends: lib" } }
        << QList<bool>{ false, true, true };
    QTest::newRow("a source group replaces only its own names")
        << QStringList{ "libfoo1 1; Source: foo; Provides: foo-api", "foo-utils 1; Source: foo", "user 1; Depends: foo-api" }
        << QList<QStringList>{ { "libfoo1 2; Source: foo", "foo-utils 2; Source: foo" },
                               { "libfoo1 2; Source: foo; Provides: foo-api", "foo-utils 2; Source: foo" } }
        << QList<bool>{ false, true };
    QTest::newRow("a renamed package takes the place of the one it conflicts with and replaces")
        << QStringList{ "old 1", "dep 1; Depends: old" } << QList<QStringList>{ { "new 2; Conflicts: old; Replaces: old; Provides: old" } }
        << QList<bool>{ true };
    QTest::newRow("a conflict with an installed package nothing replaces")
        << QStringList{ "old 1", "dep 1; Depends: old" } << QList<QStringList>{ { "new 2; Conflicts: old; Provides: old" } }
        << QList<bool>{ false };
    QTest::newRow("a provider upgraded to a version that no longer provides the conflicting name")
        << QStringList{ "app 1; Conflicts: virt", "impl 1; Provides: virt" }
        << QList<QStringList>{ { "user 1; Conflicts: virt" }, { "impl 2" }, { "user 1; Conflicts: virt" } }
        << QList<bool>{ false, true, true };
    const QString lib = QStringLiteral("lib %1; Architecture: %2; Multi-Arch: same");
    QTest::newRow("one instance of a Multi-Arch: same pair moves alone")
        << QStringList{ lib.arg("1", "amd64"), lib.arg("1", "i386") } << QList<QStringList>{ { lib.arg("2", "amd64") } }
        << QList<bool>{ false };
    QTest::newRow("the instances of a Multi-Arch: same pair move together")
        << QStringList{ lib.arg("1", "amd64"), lib.arg("1", "i386") }
        << QList<QStringList>{ { lib.arg("2", "amd64"), lib.arg("2", "i386") } } << QList<bool>{ true };
    QTest::newRow("own packages are never judged")
        << QStringList{ "pmu-agent 1; Depends: lib (<< 2)", "lib 1" } << QList<QStringList>{ { "lib 2" } }
        << QList<bool>{ true };
}

// A trial's verdict is the full check of the tables with the group entered.
void TestZeTaskDeb822DependencyFittingV2::trialsAgreeWithTheFullCheck()
{
    QFETCH(QStringList, installed);
    QFETCH(QList<QStringList>, groups);
    QFETCH(QList<bool>, verdicts);

    ZeTask_Deb822DependencyFittingV2 task(QSharedPointer<zemo::ZePatch>(), ZeTask_Deb822DependencyFittingV2::check_mode);
    FittingLookupTables tables;
    QVERIFY(task.build_lookup_tables(package_set(installed), tables));
    zemo::FittingRelationCheck trials(tables, task);
    QVERIFY(trials.start_trials());
    for (int i = 0; i < groups.size(); ++i) {
        const ZePackageSet group = package_set(groups.at(i));
        FittingLookupTables entered = tables;
        QVERIFY(task.build_lookup_tables(group, entered));
        ZePackageReasons texts;
        const bool full = task.check_relations_only(entered, texts, false);
        QCOMPARE(full, verdicts.at(i));
        QCOMPARE(trials.fits(group), full);
        if (full) {
            tables = entered;
            trials.entered(group);
        }
    }
}

void TestZeTaskDeb822DependencyFittingV2::judging_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("reason");

    const QString older = QStringLiteral("Version lower than or equal to the target environment, no installation required (%1)");
    const QString redundant = QStringLiteral("Redundant packages, no installation required");
    const int overwrite = ZeMetaType::IM_OverwriteInstallation;
    const int upgrade = ZeMetaType::IM_UpgradeOnly;
    const int full = ZeMetaType::IM_FullUpgrade;
    QTest::newRow("overwrite: older") << overwrite << "app 2" << "app 1" << QString();
    QTest::newRow("overwrite: equal") << overwrite << "app 2" << "app 2" << QString();
    QTest::newRow("overwrite: absent") << overwrite << "" << "app 1" << QString();
    QTest::newRow("upgrade-only: newer") << upgrade << "app 1" << "app 1.1" << QString();
    QTest::newRow("upgrade-only: equal") << upgrade << "app 1" << "app 1" << older.arg("1");
    QTest::newRow("upgrade-only: older epoch") << upgrade << "app 1:0.5" << "app 2.0" << older.arg("1:0.5");
    QTest::newRow("upgrade-only: absent") << upgrade << "" << "app 1" << redundant;
    // The installed version is the one of the name, whatever source it came from.
    QTest::newRow("upgrade-only: installed from another source") << upgrade << "app 1; Source: old" << "app 2" << QString();
    QTest::newRow("upgrade-only: equal, installed from another source")
        << upgrade << "app 2; Source: old" << "app 2" << older.arg("2");
    QTest::newRow("upgrade-only: another architecture's instance of a Multi-Arch: same package")
        << upgrade << "app 1; Architecture: i386; Multi-Arch: same" << "app 2; Architecture: amd64; Multi-Arch: same"
        << redundant;
    QTest::newRow("upgrade-only: version written with an epoch 0") << upgrade << "app 1.4-2" << "app 0:1.4-2" << older.arg("1.4-2");
    QTest::newRow("full upgrade: older") << full << "app 2" << "app 1" << older.arg("2");
    QTest::newRow("full upgrade: absent") << full << "" << "app 1" << QString();
    QTest::newRow("forced, older") << upgrade << "app 2" << "app 1; Force: yes" << QString();
}

void TestZeTaskDeb822DependencyFittingV2::judging()
{
    QFETCH(int, mode);
    QFETCH(QString, installed);
    QFETCH(QString, package);
    QFETCH(QString, reason);

    const QSharedPointer<zemo::ZePatch> patch = patch_with(ZeMetaType::InstallMode(mode), { package });
    ZeTask_Deb822DependencyFittingV2 task(patch, ZeTask_Deb822DependencyFittingV2::fitting_mode);
    FittingLookupTables tables;
    QVERIFY(task.build_lookup_tables(installed.isEmpty() ? ZePackageSet() : package_set({ installed }), tables));
    ZePackageSet to_install;
    ZePackageReasons reasons;
    QVERIFY(task.judge_packages(package_set({ package }), tables, to_install, reasons));
    if (reason.isEmpty()) {
        QCOMPARE(to_install, package_set({ package }));
        QVERIFY(reasons.isEmpty());
    } else {
        QVERIFY(to_install.isEmpty());
        QCOMPARE(fault_lines(reasons), QStringList{ "app: " + reason });
    }
}

void TestZeTaskDeb822DependencyFittingV2::unselectedGroupIsSkippedBeforeForcedInstallation()
{
    const QStringList specs{ "app 1; Force: yes", "tool 1; Force: yes" };
    const QSharedPointer<zemo::ZePatch> patch = patch_with(ZeMetaType::IM_OverwriteInstallation, specs);
    zemo::ZeGroupData group;
    group.name = "tools";
    group.sources = { "tool" };
    patch->data().full_part.map_name_group.insert(group.name, group);

    ZeTask_Deb822DependencyFittingV2 task(patch, ZeTask_Deb822DependencyFittingV2::fitting_mode);
    task.set_package_groups({ "tools" });
    ZePackageSet to_install;
    ZePackageReasons reasons;
    QVERIFY(task.judge_packages(package_set(specs), FittingLookupTables(), to_install, reasons));
    QCOMPARE(to_install, package_set({ "tool 1; Force: yes" }));
    QCOMPARE(fault_lines(reasons), QStringList{ "app: Located in an unselected group or not depended upon by other "
                                                "components, no installation required" });
}

void TestZeTaskDeb822DependencyFittingV2::missingPatchFailsTheRun()
{
    ZeTask_Deb822DependencyFittingV2 task(QSharedPointer<zemo::ZePatch>(), ZeTask_Deb822DependencyFittingV2::fitting_mode);
    task.start();
    QVERIFY(task.wait(10000));
    QCOMPARE(task.code(), -1);
    QCOMPARE(task.message(), QString("Internal data anomalies or corruption"));
    QVERIFY(task.install_queue().isEmpty());
}

QTEST_GUILESS_MAIN(TestZeTaskDeb822DependencyFittingV2)
#include "tst_zetask_deb822dependencyfittingv2.moc"
