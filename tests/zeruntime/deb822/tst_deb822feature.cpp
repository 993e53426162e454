#include "deb822/deb822feature.h"
#include "model/zepackagedata.h"

#include <QtTest>

using zemo::Deb822Feature;
using zemo::ZeMetaType;
using zemo::ZePackageData;

using TagSet = QSet<ZeMetaType::Deb822FeatureTag>;
Q_DECLARE_METATYPE(TagSet)

class TestDeb822Feature : public QObject
{
    Q_OBJECT

private slots:
    void tagsFromNameVersionSectionAndFiles_data();
    void tagsFromNameVersionSectionAndFiles();
    void previousTagsAreReplaced();
};

void TestDeb822Feature::tagsFromNameVersionSectionAndFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<TagSet>("expected");

    QTest::newRow("dev library: name and section") << "libssl-dev" << "3.0" << "libdevel" << QStringList()
                                                   << TagSet{ZeMetaType::DFT_Runtime, ZeMetaType::DFT_DevelopmentLibrary};
    QTest::newRow("name lower-cased") << "LibFoo-DBG" << "" << "" << QStringList()
                                      << TagSet{ZeMetaType::DFT_Runtime, ZeMetaType::DFT_RuntimeWithDebug};
    QTest::newRow("cpp exact") << "cpp" << "" << "" << QStringList() << TagSet{ZeMetaType::DFT_DevelopmentEnvironmant};
    QTest::newRow("cpp versioned") << "cpp-12" << "" << "" << QStringList() << TagSet{ZeMetaType::DFT_DevelopmentEnvironmant};
    QTest::newRow("cppcheck") << "cppcheck" << "" << "" << QStringList() << TagSet{};
    QTest::newRow("sdk is desktop") << "foo-sdk" << "" << "" << QStringList() << TagSet{ZeMetaType::DFT_DesktopEnvironmant};
    QTest::newRow("g++ literal plus") << "g++-12" << "" << "" << QStringList() << TagSet{ZeMetaType::DFT_DevelopmentEnvironmant};
    QTest::newRow("qmake wildcard twice") << "qt5-qmake-bin" << "" << "" << QStringList()
                                          << TagSet{ZeMetaType::DFT_DevelopmentEnvironmant};
    QTest::newRow("kwin three tags") << "kwin-x11" << "" << "" << QStringList()
                                     << TagSet{ZeMetaType::DFT_DevelopedByDravi, ZeMetaType::DFT_DesktopEnvironmant,
                                               ZeMetaType::DFT_Graphics};
    QTest::newRow("area prefix") << "foo" << "" << "non-free/net" << QStringList() << TagSet{ZeMetaType::DFT_Network};
    QTest::newRow("section case-sensitive") << "foo" << "" << "Net" << QStringList() << TagSet{};
    QTest::newRow("leading slash") << "foo" << "" << "/net" << QStringList() << TagSet{};
    QTest::newRow("second of three") << "foo" << "" << "a/web/c" << QStringList()
                                     << TagSet{ZeMetaType::DFT_Network, ZeMetaType::DFT_Tool};
    QTest::newRow("games two tags") << "foo" << "" << "games" << QStringList()
                                    << TagSet{ZeMetaType::DFT_Game, ZeMetaType::DFT_Application};
    QTest::newRow("nothing") << "" << "" << "" << QStringList() << TagSet{};
    QTest::newRow("desktop file") << "foo" << "" << "" << QStringList{"/usr/bin/foo", "/usr/share/applications/foo.desktop"}
                                  << TagSet{ZeMetaType::DFT_Application};
    QTest::newRow("desktop case-sensitive") << "foo" << "" << "" << QStringList{"foo.DESKTOP"} << TagSet{};
    QTest::newRow("one network tag") << "networkmanager" << "" << "net" << QStringList() << TagSet{ZeMetaType::DFT_Network};
    QTest::newRow("kernel") << "linux-image-generic" << "" << "" << QStringList() << TagSet{ZeMetaType::DFT_Kernel};
    QTest::newRow("libdrm") << "libdrm-amdgpu1" << "" << "" << QStringList() << TagSet{ZeMetaType::DFT_Runtime, ZeMetaType::DFT_Kernel};
    QTest::newRow("star spans slash") << "tool/util" << "" << "" << QStringList() << TagSet{ZeMetaType::DFT_Tool};
    QTest::newRow("brand in name") << "dravi-control-center" << "" << "" << QStringList()
                                   << TagSet{ZeMetaType::DFT_DevelopedByDravi};
    QTest::newRow("distribution word in version") << "bash" << "5.2-1TIRN3" << "shells" << QStringList()
                                                  << TagSet{ZeMetaType::DFT_MaintainedByDravi, ZeMetaType::DFT_SystemEnvironmant};
    QTest::newRow("edition words in version") << "foo" << "1.0+zaredaver2" << "" << QStringList()
                                              << TagSet{ZeMetaType::DFT_MaintainedByDravi};
    QTest::newRow("zemo in version") << "foo" << "1.0zemo" << "" << QStringList() << TagSet{ZeMetaType::DFT_MaintainedByDravi};
    QTest::newRow("plain version") << "foo" << "1.0-1ubuntu1" << "" << QStringList() << TagSet{};
}

void TestDeb822Feature::tagsFromNameVersionSectionAndFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, version);
    QFETCH(QString, section);
    QFETCH(QStringList, files);
    QFETCH(TagSet, expected);
    ZePackageData package;
    package.name = name;
    package.version = version;
    package.section = section;
    package.filelist = files;
    Deb822Feature::instance()->detect_features(package);
    QCOMPARE(package.tags, expected);
}

void TestDeb822Feature::previousTagsAreReplaced()
{
    ZePackageData package;
    package.tags = {ZeMetaType::DFT_Game, ZeMetaType::DFT_Kernel};
    Deb822Feature::instance()->detect_features(package);
    QVERIFY(package.tags.isEmpty());
    QCOMPARE(Deb822Feature::instance(), Deb822Feature::instance());
}

QTEST_GUILESS_MAIN(TestDeb822Feature)
#include "tst_deb822feature.moc"
