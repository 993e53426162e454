#include "model/zeanchordata.h"

#include <QJsonArray>
#include <QtTest>

using zemo::ZeAnchorData;
using zemo::ZeMetaType;

namespace
{
// A history record as the file holds it once written: every key of its kind present.
zemo::ZeHistoryUnitData written_unit(const QString &text)
{
    zemo::ZeHistoryUnitData parsed;
    zemo::history_unit_from_text(parsed, text);
    zemo::ZeHistoryUnitData unit;
    zemo::history_unit_from_text(unit, zemo::history_unit_to_text(parsed));
    return unit;
}

ZeAnchorData sample()
{
    ZeAnchorData anchor;
    anchor.name = "Dravi OS V10";
    anchor.ostype = ZeMetaType::OST_DraviOSV10;
    anchor.arch = ZeMetaType::AT_Amd64;
    anchor.platforms = ZeMetaType::PP_Prandel;
    anchor.distid = "Desktop-SP1";
    anchor.buildid = "2024";
    anchor.kernel = "Linux version 6.1";
    anchor.cmdline = "quiet live";
    anchor.oslive = true;
    anchor.pdp = true;
    anchor.backup_partition_ready = true;
    anchor.patchinfo << written_unit("[update]\npatch=p1\nmd5sum=abc\n")
                     << written_unit("name=Fix\nversion=1.0\ninstalldatetime=2024-01-01\nwhatsnew=a\n b\n .\n c\n");
    for (const char *name : { "alpha", "beta", "gamma" }) {
        zemo::ZePackageData package;
        package.name = name;
        package.version = "1.0";
        package.valid = true;
        anchor.package_list << package;
    }
    return anchor;
}
}

class TestZeAnchorData : public QObject
{
    Q_OBJECT

private slots:
    void defaultRecord();
    void jsonRoundTripKeepsEveryField();
    void jsonUsesUnderscoredKeysAndIntegers();
    void emptyObjectIsRefused();
    void unreadablePackageLeavesTargetUntouched();
    void missingKeysReadAsDefaults();
    void equalityLooksAtEveryField();
};

void TestZeAnchorData::defaultRecord()
{
    const ZeAnchorData anchor;
    QCOMPARE(anchor.ostype, ZeMetaType::OST_Any);
    QCOMPARE(anchor.arch, ZeMetaType::AT_Any);
    QCOMPARE(int(anchor.platforms), 0);
    QVERIFY(!anchor.oslive && !anchor.pdp && !anchor.backup_partition_ready);
}

void TestZeAnchorData::jsonRoundTripKeepsEveryField()
{
    const ZeAnchorData anchor = sample();
    ZeAnchorData back;
    QVERIFY(ZeAnchorData::from_json(ZeAnchorData::to_json(anchor), back));
    QCOMPARE(back, anchor);
    QCOMPARE(back.patchinfo.at(0).action, ZeMetaType::HAT_InstallByZaredaver);
}

void TestZeAnchorData::jsonUsesUnderscoredKeysAndIntegers()
{
    const QJsonObject object = ZeAnchorData::to_json(sample());
    QCOMPARE(object.keys(),
             QStringList({ "_arch", "_backup_partition_ready", "_buildid", "_cmdline", "_distid", "_kernel", "_name",
                           "_oslive", "_ostype", "_package_list", "_patchinfo", "_pdp", "_platforms" }));
    QCOMPARE(object.value("_ostype").toInt(), int(ZeMetaType::OST_DraviOSV10));
    QCOMPARE(object.value("_platforms").toInt(), 2);
    QCOMPARE(object.value("_patchinfo").toArray().at(0).toString(),
             zemo::history_unit_to_text(sample().patchinfo.at(0)));
    QCOMPARE(object.value("_package_list").toArray().size(), 3);
}

void TestZeAnchorData::emptyObjectIsRefused()
{
    ZeAnchorData target = sample();
    QVERIFY(!ZeAnchorData::from_json(QJsonObject(), target));
    QCOMPARE(target, sample());
}

void TestZeAnchorData::unreadablePackageLeavesTargetUntouched()
{
    QJsonObject object = ZeAnchorData::to_json(sample());
    object.insert("_name", "Other");
    QJsonArray packages = object.value("_package_list").toArray();
    packages.replace(2, QJsonObject());
    object.insert("_package_list", packages);

    ZeAnchorData target = sample();
    QVERIFY(!ZeAnchorData::from_json(object, target));
    QCOMPARE(target, sample());
}

void TestZeAnchorData::missingKeysReadAsDefaults()
{
    ZeAnchorData target = sample();
    QVERIFY(ZeAnchorData::from_json(QJsonObject { { "_name", "Only" }, { "_ostype", "2" } }, target));
    ZeAnchorData expected;
    expected.name = "Only";
    QCOMPARE(target, expected);
    // Numbers that name no OS or architecture read as the defaults too.
    QVERIFY(ZeAnchorData::from_json(QJsonObject { { "_name", "Only" }, { "_ostype", 3 }, { "_arch", -1 } }, target));
    QCOMPARE(target, expected);
}

void TestZeAnchorData::equalityLooksAtEveryField()
{
    const ZeAnchorData base = sample();
    QList<ZeAnchorData> changed;
    for (int i = 0; i < 13; ++i)
        changed << base;
    changed[0].name.clear();
    changed[1].ostype = ZeMetaType::OST_Any;
    changed[2].arch = ZeMetaType::AT_Other;
    changed[3].platforms = {};
    changed[4].distid.clear();
    changed[5].buildid.clear();
    changed[6].kernel.clear();
    changed[7].cmdline.clear();
    changed[8].patchinfo.removeLast();
    changed[9].oslive = false;
    changed[10].pdp = false;
    changed[11].backup_partition_ready = false;
    changed[12].package_list[1].version = "2.0";
    for (int i = 0; i < changed.size(); ++i)
        QVERIFY2(changed.at(i) != base, qPrintable(QString::number(i)));
}

QTEST_GUILESS_MAIN(TestZeAnchorData)
#include "tst_zeanchordata.moc"
