#include "task/backup/zebackupseal.h"
#include "zedefine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using zemo::ZeBackupSeal;

namespace {

bool write_file(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(content) == content.size();
}

}

Q_DECLARE_METATYPE(ZeBackupSeal::Check)

// A sealed snapshot tree takes its package store in two steps, the store's move and the
// rewrite of the record that names it, and a cut may fall between them: the tree stays the one
// root wrote at every step, and only at those.
class TestZeBackupSeal : public QObject
{
    Q_OBJECT

private slots:
    void treeStaysSealedAtEachStepOfTakingItsStore_data();
    void treeStaysSealedAtEachStepOfTakingItsStore();
};

void TestZeBackupSeal::treeStaysSealedAtEachStepOfTakingItsStore_data()
{
    // Where the steps stop (or what is done in their place), and what the seal says then.
    QTest::addColumn<QString>("step");
    QTest::addColumn<ZeBackupSeal::Check>("check");
    QTest::newRow("store admitted, not moved yet") << "admitted" << ZeBackupSeal::Check::Matches;
    QTest::newRow("store moved in, the record not rewritten yet") << "moved" << ZeBackupSeal::Check::Matches;
    QTest::newRow("record rewritten") << "recorded" << ZeBackupSeal::Check::Matches;
    QTest::newRow("another store moved in") << "other store" << ZeBackupSeal::Check::Changed;
    QTest::newRow("another record written") << "other record" << ZeBackupSeal::Check::Changed;
}

void TestZeBackupSeal::treeStaysSealedAtEachStepOfTakingItsStore()
{
    QFETCH(QString, step);
    QFETCH(ZeBackupSeal::Check, check);
    const zemo::ZeDefine *define = zemo::ZeDefine::instance();
    QTemporaryDir work;
    const QString tree = work.filePath("tree");
    const QString staging = work.filePath("staging");
    const QString record = tree + '/' + define->backup_manifest_name();
    const QString store = tree + '/' + define->package_store_name();
    const ZeBackupSeal seals(work.filePath("seals"));
    QVERIFY(write_file(tree + "/etc/settings.conf", "kept\n") && write_file(record, "the record without the store\n"));
    QVERIFY(seals.seal_tree(tree));
    QVERIFY(write_file(staging + '/' + define->new_package_list_name(), "zpnew\n"));
    QVERIFY(seals.admit_store(tree, staging, "the record with the store\n"));

    if (step != "admitted") {
        if (step == "other store")
            QVERIFY(write_file(staging + "/planted_1.0_all.deb", "x"));
        QVERIFY(QDir().rename(staging, store));
    }
    if (step == "recorded" || step == "other record")
        QVERIFY(write_file(record, step == "recorded" ? "the record with the store\n" : "another record\n"));

    QCOMPARE(seals.check_tree(tree), check);
}

QTEST_GUILESS_MAIN(TestZeBackupSeal)
#include "tst_zebackupseal.moc"
