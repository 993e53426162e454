#include "support/zepackagefixture.h"
#include "deb822/deb822multiarch.h"
#include "task/install/zeinstallplan.h"

#include <QtTest>

using zemo::ZeInstallPlan;
using zemo::ZeInstallStep;

class TestZeInstallPlan : public QObject
{
    Q_OBJECT

private slots:
    void plansStepsDpkgTakesWithoutForce_data();
    void plansStepsDpkgTakesWithoutForce();
    void configuresWatchersAfterTheOthers_data();
    void configuresWatchersAfterTheOthers();
};

void TestZeInstallPlan::plansStepsDpkgTakesWithoutForce_data()
{
    // Each queue entry is "label = package + package", each package in the fixture's one-line
    // form; the installed packages are in the same form. The plan is written "U a b / C a b"
    // (unpack runs and configure runs), or "refused: a b" with the packages no order places.
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("queue");
    QTest::addColumn<QString>("plan");
    QTest::newRow("plain dependencies unpack and configure together")
        << QStringList() << QStringList{ "lib = lib 1.0", "app = app 1.0; Depends: lib" } << "U lib app / C lib app";
    QTest::newRow("only a pre-dependency and what it depends on are configured before the rest")
        << QStringList()
        << QStringList{ "core = core 1.0", "lib = lib 1.0; Depends: core", "doc = doc 1.0",
                        "app = app 1.0; Pre-Depends: lib (>= 1.0)" }
        << "U core lib doc / C core lib / U app / C doc app";
    QTest::newRow("pre-dependency inside an entry")
        << QStringList() << QStringList{ "pair = tool 1.0; Pre-Depends: base + base 1.0" } << "U base / C base / U tool / C tool";
    QTest::newRow("through a provided name")
        << QStringList()
        << QStringList{ "mta = postfix 1.0; Provides: mail-transport-agent", "cron = cron 1.0; Pre-Depends: exim | mail-transport-agent" }
        << "U postfix / C postfix / U cron / C cron";
    QTest::newRow("qualified name") << QStringList()
                                    << QStringList{ "lib = lib 1.0; Multi-Arch: allowed", "app = app 1.0; Pre-Depends: lib:any" }
                                    << "U lib / C lib / U app / C app";
    QTest::newRow("pre-dependency met by an installed package")
        << QStringList{ "libc6 2.36" } << QStringList{ "app = app 1.0; Pre-Depends: libc6" } << "U app / C app";
    QTest::newRow("one configure run serves every dependent")
        << QStringList() << QStringList{ "lib = lib 1.0", "app = app 1.0; Pre-Depends: lib", "tool = tool 1.0; Pre-Depends: lib" }
        << "U lib / C lib / U app tool / C app tool";
    QTest::newRow("a circle of pre-dependencies is refused")
        << QStringList() << QStringList{ "loop = a 1.0; Pre-Depends: b + b 1.0; Pre-Depends: a" } << "refused: a b";
    QTest::newRow("an upgrade another package conflicts with in its old version comes first")
        << QStringList{ "r4-b 0.5" } << QStringList{ "pair = r4-a 1.0; Conflicts: r4-b (<< 1.0) + r4-b 1.0" }
        << "U r4-b r4-a / C r4-a r4-b";
    QTest::newRow("an installed old version that conflicts with the new one goes first")
        << QStringList{ "z 1.0; Conflicts: x (>= 2.0)" } << QStringList{ "x = x 2.0", "z = z 2.0" } << "U z x / C x z";
    QTest::newRow("a package conflicting with a name it provides")
        << QStringList() << QStringList{ "mta = a-mta 1.0; Provides: mta; Conflicts: mta + b 1.0" } << "U a-mta b / C a-mta b";
    QTest::newRow("the version installed meets a pre-dependency until it is replaced")
        << QStringList{ "x 1.0" } << QStringList{ "x = x 2.0", "z = z 1.0; Pre-Depends: x (>= 1.0)" } << "U z x / C x z";
    QTest::newRow("the pre-dependency's new version breaks the old dependent")
        << QStringList{ "w 1.0", "p 1.0" }
        << QStringList{ "p = p 2.0; Breaks: w (<< 2.0)", "w = w 2.0; Pre-Depends: p (>= 2.0)" } << "U p / C p / U w / C w";
    QTest::newRow("the pre-dependency depends on the old dependent")
        << QStringList{ "w 1.0", "p 1.0" } << QStringList{ "loop = p 2.0; Depends: w + w 2.0; Pre-Depends: p (>= 2.0)" }
        << "U p / C p / U w / C w";
    QTest::newRow("a new package conflicts with a dependant of the pre-depending package")
        << QStringList()
        << QStringList{ "a = a 1.0; Conflicts: d (<< 1.0)", "g = g 1.0; Pre-Depends: a", "d = d 1.0; Depends: g" }
        << "U a d / C a / U g / C g d";
    QTest::newRow("a breaks on an old version inside a circle waits for that upgrade")
        << QStringList{ "h 0.5" }
        << QStringList{ "loop = b 1.0; Breaks: h (<< 1.0) + d 1.0; Pre-Depends: b + h 1.0; Depends: d" }
        << "U h b / C b / U d / C d h";
    QTest::newRow("a deconfiguration comes before taking a pre-dependency away")
        << QStringList{ "a 1.0", "c 1.5-2" }
        << QStringList{ "a = a 2.0; Depends: c (>= 2.0) | d (>= 1:0.3)", "c = c 2.0; Pre-Depends: d (>= 1:0.3)",
                        "d = d 1:0.3; Pre-Depends: a; Breaks: c (<< 2.0)" }
        << "U d a / C a d / U c / C c";
    QTest::newRow("a package the unpack deconfigures meets none of its pre-dependencies")
        << QStringList{ "a 1.0", "g 1.0" } << QStringList{ "g = g 2.0; Pre-Depends: a (<= 2.0); Breaks: a (<< 2.0)", "a = a 2.0" }
        << "U a / C a / U g / C g";
    QTest::newRow("a deconfiguration comes before configuring what nothing needs yet")
        << QStringList{ "c 0.5", "e 1.0" }
        << QStringList{ "x = x 1.0", "e = e 1.1; Breaks: c (<< 1.1)", "c = c 1.1; Pre-Depends: e (>= 1.1)" }
        << "U x e / C e / U c / C x c";
    QTest::newRow("an unpacked package is configured while the version it pre-depends on is there")
        << QStringList{ "b 1.0", "c 1.0" }
        << QStringList{ "b = b 2.0; Pre-Depends: c", "c = c 2.0; Depends: j", "j = j 1.0; Pre-Depends: b (>= 2.0)" }
        << "U b / C b / U c j / C c j";
    QTest::newRow("a pre-dependency is taken away when nothing else lets the dependent in")
        << QStringList{ "x 1.0" } << QStringList{ "x = x 2.0", "z = z 1.0; Pre-Depends: x (>= 1.0); Conflicts: x (<< 2.0)" }
        << "U x / C x / U z / C z";
    QTest::newRow("a clash through a provided name waits for the provider's upgrade")
        << QStringList{ "old 1.0; Provides: mta" } << QStringList{ "new = new 1.0; Conflicts: mta", "old = old 2.0" }
        << "U old new / C new old";
    QTest::newRow("a deconfiguration leaves the broken package unconfigured until its upgrade")
        << QStringList{ "p 1.0" }
        << QStringList{ "b = b 1.0; Breaks: p (<< 2.0)", "p = p 2.0", "c = c 1.0; Pre-Depends: p, b" }
        << "U b p / C b p / U c / C c";
    QTest::newRow("a versioned provided name keeps its version")
        << QStringList() << QStringList{ "m = m 1.0; Provides: mta (= 2.0)", "app = app 1.0; Pre-Depends: mta (>= 2.0)" }
        << "U m / C m / U app / C app";
    const QString c9lib = QStringLiteral("c9lib %1; Architecture: %2; Multi-Arch: same");
    QTest::newRow("the instances of a Multi-Arch: same pre-dependency each for its own architecture")
        << QStringList{ c9lib.arg("1.0", "amd64"), c9lib.arg("1.0", "i386") }
        << QStringList{ "c9lib = " + c9lib.arg("2.0", "amd64") + " + " + c9lib.arg("2.0", "i386"),
                        "c9p = c9p 2.0; Architecture: amd64; Pre-Depends: c9lib (>= 2.0)" }
        << "U c9lib:amd64 c9lib:i386 / C c9lib:amd64 c9lib:i386 / U c9p:amd64 / C c9p:amd64";
    QTest::newRow("a pre-dependency on another architecture's instance")
        << QStringList() << QStringList{ "lib = " + c9lib.arg("2.0", "amd64") + " + " + c9lib.arg("2.0", "i386"),
                                         "tool = tool 1.0; Architecture: amd64; Pre-Depends: c9lib:i386" }
        << "U c9lib:amd64 c9lib:i386 / C c9lib:amd64 c9lib:i386 / U tool:amd64 / C tool:amd64";
    QTest::newRow("one instance of a Multi-Arch: same pair moving alone is refused")
        << QStringList{ c9lib.arg("1.0", "amd64"), c9lib.arg("1.0", "i386") } << QStringList{ "c9lib = " + c9lib.arg("2.0", "amd64") }
        << "refused: c9lib";
    QTest::newRow("a renamed package unpacked over the one it conflicts with and replaces")
        << QStringList{ "old 1.0", "dep 1.0; Depends: old" } << QStringList{ "new = new 2.0; Conflicts: old; Replaces: old; Provides: old" }
        << "U new / C new";
    QTest::newRow("a rename over a package installed for two architectures is refused")
        << QStringList{ c9lib.arg("1.0", "amd64"), c9lib.arg("1.0", "i386") }
        << QStringList{ "new = new 2.0; Architecture: amd64; Conflicts: c9lib; Replaces: c9lib" } << "refused: new";
    QTest::newRow("a conflict with a package nothing replaces is refused")
        << QStringList{ "old 1.0" } << QStringList{ "new = new 2.0; Conflicts: old; Provides: old" } << "refused: new";
    QTest::newRow("a conflict with the old version of a pre-depending package is refused")
        << QStringList{ "h 0.5" } << QStringList{ "f = f 1.0; Conflicts: h (<< 1.2-1)", "h = h 1.2-1; Pre-Depends: f" }
        << "refused: f h";
    // dpkg: "conflicting packages - not installing new"; apt removes old first.
    QTest::newRow("a conflict with a version the Replaces does not take is refused")
        << QStringList{ "old 2.5" } << QStringList{ "new = new 2.0; Conflicts: old; Replaces: old (<< 2.0)" } << "refused: new";
    // A package never conflicts with its own name, on any architecture: dpkg upgrades the pair.
    const QString mta = QStringLiteral("mta %1; Architecture: %2; Multi-Arch: same; Provides: mtav; Conflicts: mtav");
    QTest::newRow("a Multi-Arch: same pair conflicting with the name it provides, upgraded together")
        << QStringList{ mta.arg("1.0", "amd64"), mta.arg("1.0", "i386") }
        << QStringList{ "mta = " + mta.arg("2.0", "amd64") + " + " + mta.arg("2.0", "i386") }
        << "U mta:amd64 mta:i386 / C mta:amd64 mta:i386";
    // dpkg itself refuses to read such a status ("multiple non-coinstallable package instances
    // present"); the installed instance is the one that counts.
    QTest::newRow("dpkg's status holding an instance twice")
        << QStringList{ "!x 1.0", "x 2.0" } << QStringList{ "app = app 1.0; Pre-Depends: x (>= 2.0)" } << "U app / C app";
    // dpkg weighs a package of architecture all as one of its own architecture.
    QTest::newRow("an architecture-independent package meeting a qualifier of the native architecture")
        << QStringList{ "lib 1.0" } << QStringList{ "app = app 1.0; Architecture: amd64; Pre-Depends: lib:amd64" }
        << "U app:amd64 / C app:amd64";
}

void TestZeInstallPlan::plansStepsDpkgTakesWithoutForce()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, queue);
    QFETCH(QString, plan);
    zemo::ZeInstallQueue entries;
    for (const QString &entry : queue) {
        QSet<zemo::ZePackageData> packages;
        for (const QString &spec : entry.section(" = ", 1).split(" + "))
            packages.insert(zefixture::package_record(spec));
        entries << qMakePair(entry.section(" = ", 0, 0), packages);
    }

    QList<ZeInstallStep> steps;
    QList<zemo::ZePackageData> stuck;
    const bool planned = ZeInstallPlan::plan(entries, zefixture::package_records(installed), steps, stuck);
    QStringList written;
    for (const ZeInstallStep &step : qAsConst(steps)) {
        QStringList words{ step.kind == ZeInstallStep::Unpack ? "U" : "C" };
        for (const auto &item : step.items) {
            QVERIFY2(queue.filter(item.first + " = ").size() == 1, qPrintable(item.first));
            words << (item.second.arch == zemo::ZeMetaType::AT_Any ? item.second.name
                                                                   : zemo::Deb822MultiArch::instance_name(item.second));
        }
        written << words.join(' ');
    }
    if (!planned) {
        QStringList names;
        for (const zemo::ZePackageData &package : qAsConst(stuck))
            names << package.name;
        names.sort();
        written = QStringList{ "refused: " + names.join(' ') };
    }
    QCOMPARE(written.join(" / "), plan);
}

void TestZeInstallPlan::configuresWatchersAfterTheOthers_data()
{
    // A configure run's packages in the run's order, each in the fixture's one-line form; the
    // names of those that watch triggers; the order dpkg gets them in.
    QTest::addColumn<QStringList>("run");
    QTest::addColumn<QStringList>("watchers");
    QTest::addColumn<QString>("order");
    QTest::newRow("nothing watches: the run's order") << QStringList{ "b 1.0", "a 1.0" } << QStringList() << "b a";
    QTest::newRow("a watcher after the others") << QStringList{ "w 1.0", "a 1.0", "b 1.0" } << QStringList{ "w" } << "a b w";
    QTest::newRow("dependencies first, as dpkg would defer a package anyway")
        << QStringList{ "a 1.0; Depends: b", "b 1.0" } << QStringList() << "b a";
    QTest::newRow("a watcher others depend on, as late as they allow")
        << QStringList{ "h 1.0", "i 1.0; Depends: e", "d 1.0", "a 1.0; Depends: g", "e 1.0; Depends: a, v", "g 1.0",
                        "b 1.0; Depends: d, e", "v 1.0" }
        << QStringList{ "g", "b" } << "h d v g a e i b";
    QTest::newRow("through a provided name") << QStringList{ "app 1.0; Depends: mta", "m 1.0; Provides: mta" } << QStringList()
                                              << "m app";
    QTest::newRow("a circle is left to dpkg in the run's order")
        << QStringList{ "w 1.0; Depends: x", "x 1.0; Depends: w", "y 1.0" } << QStringList{ "w" } << "y x w";
}

void TestZeInstallPlan::configuresWatchersAfterTheOthers()
{
    QFETCH(QStringList, run);
    QFETCH(QStringList, watchers);
    QFETCH(QString, order);
    ZeInstallStep step;
    step.kind = ZeInstallStep::Configure;
    for (const QString &spec : run)
        step.items << qMakePair(QString("entry"), zefixture::package_record(spec));
    const auto watches = [&watchers](const zemo::ZePackageData &package) { return watchers.contains(package.name); };
    QStringList names;
    for (const auto &item : ZeInstallPlan::configure_order(step, watches).items)
        names << item.second.name;
    QCOMPARE(names.join(' '), order);
}

QTEST_GUILESS_MAIN(TestZeInstallPlan)
#include "tst_zeinstallplan.moc"
