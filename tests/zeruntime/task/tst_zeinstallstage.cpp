#include "support/zepackagefixture.h"
#include "task/zeinstallstage.h"

#include <QtTest>

using zemo::ZeInstallStage;

class TestZeInstallStage : public QObject
{
    Q_OBJECT

private slots:
    void splitsWherePreDependenciesMustBeConfigured_data();
    void splitsWherePreDependenciesMustBeConfigured();
};

void TestZeInstallStage::splitsWherePreDependenciesMustBeConfigured_data()
{
    // Each entry is "label = package + package", each package in the fixture's one-line form;
    // the stages are written "a b / c".
    QTest::addColumn<QStringList>("queue");
    QTest::addColumn<QString>("stages");
    QTest::newRow("plain dependencies stay together") << QStringList{ "lib = lib 1.0", "app = app 1.0; Depends: lib" } << "lib app";
    QTest::newRow("pre-dependency on an earlier entry")
        << QStringList{ "lib = lib 1.0", "doc = doc 1.0", "app = app 1.0; Pre-Depends: lib (>= 1.0)" } << "lib doc / app";
    QTest::newRow("pre-dependency inside an entry") << QStringList{ "pair = tool 1.0; Pre-Depends: base + base 1.0" } << "base / tool";
    QTest::newRow("the rest of the entry stays")
        << QStringList{ "lib = lib 1.0", "suite = tool 1.0; Pre-Depends: lib + manual 1.0" } << "lib manual / tool";
    QTest::newRow("through a provided name")
        << QStringList{ "mta = postfix 1.0; Provides: mail-transport-agent", "cron = cron 1.0; Pre-Depends: exim | mail-transport-agent" }
        << "postfix / cron";
    QTest::newRow("qualified name") << QStringList{ "lib = lib 1.0", "app = app 1.0; Pre-Depends: lib:any" } << "lib / app";
    QTest::newRow("pre-dependency outside the queue") << QStringList{ "app = app 1.0; Pre-Depends: libc6" } << "app";
    QTest::newRow("a configured stage no longer holds back")
        << QStringList{ "lib = lib 1.0", "app = app 1.0; Pre-Depends: lib", "tool = tool 1.0; Pre-Depends: lib" } << "lib / app tool";
    QTest::newRow("a circle stays in one stage") << QStringList{ "loop = a 1.0; Pre-Depends: b + b 1.0; Pre-Depends: a" } << "a b";
}

void TestZeInstallStage::splitsWherePreDependenciesMustBeConfigured()
{
    QFETCH(QStringList, queue);
    QFETCH(QString, stages);
    zemo::ZeInstallQueue entries;
    for (const QString &entry : queue) {
        QSet<zemo::ZePackageData> packages;
        for (const QString &spec : entry.section(" = ", 1).split(" + ")) {
            zemo::ZePackageData package = zefixture::package_record(spec);
            package.filename = package.name + "_1.0_all.deb";
            packages.insert(package);
        }
        entries << qMakePair(entry.section(" = ", 0, 0), packages);
    }

    QStringList written;
    for (const ZeInstallStage &stage : ZeInstallStage::split(entries)) {
        QStringList names;
        for (const auto &item : stage.items) {
            QVERIFY(queue.filter(item.first + " = ").size() == 1);
            names << item.second.name;
        }
        written << names.join(' ');
    }
    QCOMPARE(written.join(" / "), stages);
}

QTEST_GUILESS_MAIN(TestZeInstallStage)
#include "tst_zeinstallstage.moc"
