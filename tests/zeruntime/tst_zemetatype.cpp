#include "zemetatype.h"

#include <QMetaEnum>
#include <QtTest>

using zemo::ZeMetaType;

class TestZeMetaType : public QObject
{
    Q_OBJECT

private slots:
    void enumerationsWalkInDeclarationOrder_data();
    void enumerationsWalkInDeclarationOrder();
    void storedKeyTextsKeepTheirSpelling_data();
    void storedKeyTextsKeepTheirSpelling();
    void valueOutsideAnEnumerationHasNoKey();
    void packagePlatformSetIsABitSet();
};

void TestZeMetaType::enumerationsWalkInDeclarationOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("lastKey");
    QTest::newRow("InstallFlow") << "InstallFlow" << 16 << "IF_Accomplished";
    QTest::newRow("InstallStep") << "InstallStep" << 6 << "IS_GeneratReport";
    QTest::newRow("ExtractStep") << "ExtractStep" << 3 << "EST_StartExtractingData";
    QTest::newRow("ExtractTargetType") << "ExtractTargetType" << 2 << "ETT_Package";
    QTest::newRow("Deb822FeatureTag") << "Deb822FeatureTag" << 22 << "DFT_MaintainedByDravi";
    QTest::newRow("LimitType") << "LimitType" << 7 << "LUT_NotEqualTo";
    QTest::newRow("ArchType") << "ArchType" << 9 << "AT_Other";
}

void TestZeMetaType::enumerationsWalkInDeclarationOrder()
{
    QFETCH(QString, name);
    QFETCH(int, count);
    QFETCH(QString, lastKey);
    const QMetaObject &meta = ZeMetaType::staticMetaObject;
    const int index = meta.indexOfEnumerator(name.toLatin1().constData());
    QVERIFY(index >= 0);
    const QMetaEnum e = meta.enumerator(index);
    QCOMPARE(e.keyCount(), count);
    for (int i = 0; i < e.keyCount(); ++i)
        QCOMPARE(e.value(i), i);
    QCOMPARE(QString::fromLatin1(e.key(count - 1)), lastKey);
}

void TestZeMetaType::storedKeyTextsKeepTheirSpelling_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("feature packs") << QMetaEnum::fromType<ZeMetaType::BuildAsType>().valueToKey(ZeMetaType::BAT_FeatureExtensionPacks)
                                   << "BAT_FeatureExtensionPacks";
    QTest::newRow("security fix") << QMetaEnum::fromType<ZeMetaType::BuildAsType>().valueToKey(ZeMetaType::BAT_SecurityFixPatch)
                                  << "BAT_SecurityFixPatch";
    QTest::newRow("deb822 target") << QMetaEnum::fromType<ZeMetaType::BuildTargetType>().valueToKey(ZeMetaType::BTT_Debian822ComponentSet)
                                   << "BTT_Debian822ComponentSet";
    QTest::newRow("pp target") << QMetaEnum::fromType<ZeMetaType::BuildTargetType>().valueToKey(ZeMetaType::BTT_PPFormat) << "BTT_PPFormat";
    QTest::newRow("environmant") << QMetaEnum::fromType<ZeMetaType::Deb822FeatureTag>().valueToKey(ZeMetaType::DFT_SystemEnvironmant)
                                 << "DFT_SystemEnvironmant";
}

void TestZeMetaType::storedKeyTextsKeepTheirSpelling()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(key, expected);
}

void TestZeMetaType::valueOutsideAnEnumerationHasNoKey()
{
    const QMetaEnum e = QMetaEnum::fromType<ZeMetaType::BuildAsType>();
    QVERIFY(e.valueToKey(2) == nullptr);
    QCOMPARE(QString::fromLatin1(e.valueToKey(-1)), QString());
}

void TestZeMetaType::packagePlatformSetIsABitSet()
{
    ZeMetaType::PackagePlatforms both(ZeMetaType::PP_Rpm);
    both |= ZeMetaType::PP_Prandel;
    QCOMPARE(int(both), 3);
    QCOMPARE(int(ZeMetaType::PackagePlatforms(ZeMetaType::PP_Dpkg)), 0);
    const ZeMetaType::ZeTaskLogPrintingPipeTypes pipes = ZeMetaType::TLPPT_LogFile | ZeMetaType::TLPPT_StandardOutput;
    QCOMPARE(int(pipes), 3);
}

QTEST_GUILESS_MAIN(TestZeMetaType)
#include "tst_zemetatype.moc"
