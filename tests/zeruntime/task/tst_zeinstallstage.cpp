#include "support/zepackagefixture.h"
#include "task/zeinstallstage.h"

#include <QtTest>

using zemo::ZeInstallStage;

class TestZeInstallStage : public QObject
{
    Q_OBJECT

private slots:
    void splitsAndOrdersAsDpkgNeedsThem_data();
    void splitsAndOrdersAsDpkgNeedsThem();
};

void TestZeInstallStage::splitsAndOrdersAsDpkgNeedsThem_data()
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
    QTest::newRow("what depends on a waiting package waits with it")
        << QStringList{ "one = app 1.0; Depends: lib + base 1.0 + lib 1.0; Pre-Depends: base" } << "base / app lib";
    QTest::newRow("waits through others")
        << QStringList{ "one = app 1.0; Depends: mid + base 1.0 + lib 1.0; Pre-Depends: base + mid 1.0; Depends: lib" }
        << "base / app lib mid";
    QTest::newRow("waits through a provided name")
        << QStringList{ "one = app 1.0; Depends: api + base 1.0 + lib 1.0; Provides: api; Pre-Depends: base" } << "base / app lib";
    QTest::newRow("what conflicts with a waiting package waits with it")
        << QStringList{ "one = a 1.0; Conflicts: b (<< 1.0) + base 1.0 + b 1.0; Pre-Depends: base" } << "base / b a";
    QTest::newRow("a circle holds back nothing else")
        << QStringList{ "loop = a 1.0; Pre-Depends: b + b 1.0; Pre-Depends: a + c 1.0; Depends: a" } << "a b c";
    QTest::newRow("an upgrade another package conflicts with comes first")
        << QStringList{ "pair = r4-a 1.0; Conflicts: r4-b (<< 1.0) + r4-b 1.0" } << "r4-b r4-a";
    QTest::newRow("a package another breaks comes first")
        << QStringList{ "lib = lib 1.0", "app = app 1.0; Breaks: zlib (<< 2) + zlib 2.0" } << "lib zlib app";
    QTest::newRow("a package conflicting with a name it provides stays")
        << QStringList{ "mta = a-mta 1.0; Provides: mta; Conflicts: mta + b 1.0" } << "a-mta b";
}

void TestZeInstallStage::splitsAndOrdersAsDpkgNeedsThem()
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
