#include "support/zepackagefixture.h"
#include "model/zepatch.h"
#include "task/fitting/zetask_deb822dependencyfitting.h"
#include "zedefine.h"

#include <QSaveFile>
#include <QtTest>

using zemo::ZeMetaType;
using zemo::ZePackageData;
using zemo::ZePackageReasons;
using zemo::ZeTask_Deb822DependencyFitting;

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

// "label: name version, name version" per group, in the order accepted, the packages of a
// circular group sorted.
QStringList group_lines(const QList<ZeTask_Deb822DependencyFitting::InstallGroup> &groups)
{
    QStringList lines;
    for (const ZeTask_Deb822DependencyFitting::InstallGroup &group : groups) {
        QStringList packages;
        for (const ZePackageData &package : group.second)
            packages << package.name + QLatin1Char(' ') + package.version;
        packages.sort();
        lines << group.first + QStringLiteral(": ") + packages.join(QStringLiteral(", "));
    }
    return lines;
}

QStringList names_of(const QList<ZePackageData> &packages)
{
    QStringList names;
    for (const ZePackageData &package : packages)
        names << package.name;
    names.sort();
    return names;
}

struct Options
{
    int mode = ZeMetaType::IM_FullUpgrade;
    bool tolerant = false;
    bool blocking = true;
    bool check_only = false;
};

}

Q_DECLARE_METATYPE(Options)

class TestZeTaskDeb822DependencyFittingSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fitting_data();
    void fitting();
    void quitStopsTheRun();

private:
    void install_status(const QStringList &installed);
};

void TestZeTaskDeb822DependencyFittingSandbox::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("ZE_IN_SANDBOX"), "rewrites dpkg's status file: run through sandbox.sh");
}

void TestZeTaskDeb822DependencyFittingSandbox::install_status(const QStringList &installed)
{
    QSaveFile file(zemo::ZeDefine::instance()->dpkg_status_path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (const QString &spec : installed)
        file.write(zefixture::status_stanza(spec).toUtf8());
    QVERIFY(file.commit());
}

void TestZeTaskDeb822DependencyFittingSandbox::fitting_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("packages");
    QTest::addColumn<Options>("options");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QStringList>("skipped");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("fitting");

    const Options strict;
    Options tolerant;
    tolerant.tolerant = true;
    Options lenient = tolerant;
    lenient.blocking = false;
    Options lenient_strict;
    lenient_strict.blocking = false;
    Options overwrite;
    overwrite.mode = ZeMetaType::IM_OverwriteInstallation;
    Options check;
    check.check_only = true;
    Options lenient_check = check;
    lenient_check.blocking = false;
    const QString circular = QStringLiteral("Circular Dependency Package Group");
    const QString unfitted = QStringLiteral("Some packages cannot be fitted.");
    const QString inconsistent = QStringLiteral("The target environment is not self-consistent.");
    const QStringList broken{"lib 1", "app 1; Depends: lib (>= 2)"};

    QTest::newRow("no packages") << QStringList{"lib 1"} << QStringList() << strict << 0 << QString() << QStringList()
                                 << QStringList() << QStringList() << QStringList();
    QTest::newRow("dependencies decide the rounds")
        << QStringList{"libcx 1; Source: cx", "app 1; Depends: libcx"}
        << QStringList{"tool 1; Pre-Depends: app (>= 2)", "app 2; Depends: libcx (>= 2)", "libcx 2; Source: cx"} << strict
        << 0 << QString() << QStringList{"cx: libcx 2", "app: app 2", "tool: tool 1"} << QStringList() << QStringList()
        << QStringList();
    QTest::newRow("packages of one source fit together")
        << QStringList() << QStringList{"libsuite 1; Source: suite", "suite-bin 1; Source: suite; Depends: libsuite (= 1)"}
        << strict << 0 << QString() << QStringList{"suite: libsuite 1, suite-bin 1"} << QStringList() << QStringList()
        << QStringList();
    QTest::newRow("mutual dependencies form the circular group")
        << QStringList{"base 1"} << QStringList{"a 1; Depends: b, base", "b 1; Depends: a (>= 1)", "c 1"} << strict << 0
        << QString() << QStringList{"c: c 1", circular + ": a 1, b 1"} << QStringList() << QStringList() << QStringList();
    QTest::newRow("overwrite leaves out what the system lacks")
        << QStringList{"app 2"} << QStringList{"app 1", "new 1"} << overwrite << 0 << QString() << QStringList{"app: app 1"}
        << QStringList{"new"} << QStringList() << QStringList();
    QTest::newRow("full fitting fails, strict")
        << QStringList() << QStringList{"app 1; Depends: nowhere", "lib 1"} << strict << -3 << unfitted << QStringList()
        << QStringList() << QStringList() << QStringList{"app: Dependency not found: nowhere"};
    QTest::newRow("a conflict with the system, strict")
        << QStringList{"oldmta 1"} << QStringList{"newmta 1; Conflicts: oldmta"} << strict << -3 << unfitted
        << QStringList() << QStringList() << QStringList() << QStringList{"newmta: Conflict detected: oldmta"};
    QTest::newRow("what cannot fit is skipped, tolerant")
        << QStringList() << QStringList{"app 1; Depends: nowhere", "lib 1"} << tolerant << 0 << QString()
        << QStringList{"lib: lib 1"} << QStringList{"app"} << QStringList() << QStringList{"app: Dependency not found: nowhere"};
    QTest::newRow("an unhealthy system blocks")
        << broken << QStringList{"lib 2"} << strict << -2 << inconsistent << QStringList() << QStringList()
        << QStringList{"app: Dependency not found: lib(\u2265 2)"} << QStringList();
    // Every round check covers the whole system, so only the rest taken together can mend it.
    QTest::newRow("an unhealthy system mended by the packages together")
        << broken << QStringList{"lib 2; Depends: helper", "helper 1"} << lenient_strict << 0 << QString()
        << QStringList{circular + ": helper 1, lib 2"} << QStringList() << QStringList{"app: Dependency not found: lib(\u2265 2)"}
        << QStringList();
    QTest::newRow("an unhealthy system left as it is, tolerant")
        << broken << QStringList{"other 1"} << lenient << 0 << QString() << QStringList() << QStringList{"other"}
        << QStringList{"app: Dependency not found: lib(\u2265 2)"} << QStringList{"app: Dependency not found: lib(\u2265 2)"};
    QTest::newRow("an invalid installed package makes the system unhealthy")
        << QStringList{"!half 1", "lib 1"} << QStringList{"lib 2"} << strict << -2 << inconsistent << QStringList()
        << QStringList() << QStringList{"half: Invalid Package"} << QStringList();
    QTest::newRow("check only, healthy") << QStringList{"lib 1", "app 1; Depends: lib"} << QStringList{"lib 2"} << check << 0
                                         << QString() << QStringList() << QStringList() << QStringList() << QStringList();
    QTest::newRow("check only, unhealthy")
        << broken << QStringList{"lib 2"} << lenient_check << -1 << inconsistent << QStringList() << QStringList()
        << QStringList{"app: Dependency not found: lib(\u2265 2)"} << QStringList();
}

void TestZeTaskDeb822DependencyFittingSandbox::fitting()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, packages);
    QFETCH(Options, options);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QStringList, groups);
    QFETCH(QStringList, skipped);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, fitting);

    install_status(installed);
    QSharedPointer<zemo::ZePatch> patch(new zemo::ZePatch);
    zemo::ZeProjectData &project = patch->data().full_part;
    patch->data().unlocked = true;
    project.install_mode = ZeMetaType::InstallMode(options.mode);
    project.install_as_many_packages_as_possible = options.tolerant;
    project.block_installation_on_unhealthy_environment = options.blocking;
    for (const ZePackageData &package : zefixture::package_records(packages))
        project.map_md5sum_package.insert(package.md5sum, package);

    ZeTask_Deb822DependencyFitting task(patch, options.check_only);
    task.start();
    QVERIFY(task.wait(60000));
    QCOMPARE(task.code(), code);
    QCOMPARE(task.message(), message);
    QCOMPARE(group_lines(task.install_groups()), groups);
    QCOMPARE(names_of(task.skipped_packages()), skipped);
    QCOMPARE(fault_lines(task.environment_faults()), environment);
    QCOMPARE(fault_lines(task.fitting_faults()), fitting);
    if (code == 0 && !options.check_only)
        QCOMPARE(task.logs().at(task.logs().size() - 2).text, QStringLiteral("The fitting process was completed."));
}

void TestZeTaskDeb822DependencyFittingSandbox::quitStopsTheRun()
{
    QStringList installed;
    QStringList packages;
    for (int i = 0; i < 300; ++i) {
        installed << QStringLiteral("base%1 1").arg(i);
        packages << QStringLiteral("pkg%1 1; Depends: pkg%2").arg(i).arg(i + 1);
    }
    install_status(installed);
    QSharedPointer<zemo::ZePatch> patch(new zemo::ZePatch);
    patch->data().unlocked = true;
    patch->data().full_part.install_mode = ZeMetaType::IM_FullUpgrade;
    patch->data().full_part.install_as_many_packages_as_possible = true;
    for (const ZePackageData &package : zefixture::package_records(packages))
        patch->data().full_part.map_md5sum_package.insert(package.md5sum, package);

    ZeTask_Deb822DependencyFitting task(patch, false);
    connect(&task, &zemo::ZeTask::log_changed, &task, [&task](const zemo::ZeTaskLog &entry) {
        if (entry.text.startsWith(QStringLiteral("Starting the 1 round")))
            task.quit();
    }, Qt::DirectConnection);
    task.start();
    QVERIFY(task.wait(60000));
    QCOMPARE(task.code(), -254);
    QCOMPARE(task.message(), QStringLiteral("The task has been terminated intentionally."));
    QVERIFY(task.install_groups().isEmpty());
}

QTEST_GUILESS_MAIN(TestZeTaskDeb822DependencyFittingSandbox)
#include "tst_zetask_deb822dependencyfitting_sandbox.moc"
