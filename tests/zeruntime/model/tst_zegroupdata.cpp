#include "model/zegroupdata.h"

#include <QImage>
#include <QJsonObject>
#include <QPixmap>
#include <QThread>
#include <QtTest>

using namespace zemo;

// Icons exist only under a GUI application, and are kept as images so that groups can be made
// in task threads.
class TestZeGroupData : public QObject
{
    Q_OBJECT

private slots:
    void iconTravelsAsPng();
    void emptyIconIsWrittenAsNull();
    void missingIconReadsAsEmptyImage();
    void groupsAreMadeInWorkerThreads();
};

void TestZeGroupData::iconTravelsAsPng()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ZeGroupData group;
    group.name = QStringLiteral("drivers");
    group.icon = image;

    const QJsonObject object = ZeGroupData::to_json(group);
    QVERIFY(object.value(QLatin1String("icon")).isString());
    ZeGroupData read;
    QVERIFY(ZeGroupData::from_json(object, read));
    QCOMPARE(read.icon.value<QImage>().convertToFormat(QImage::Format_ARGB32), image);
    // Views take the icon as a pixmap in the GUI thread.
    QCOMPARE(read.icon.value<QPixmap>().size(), QSize(8, 8));
}

void TestZeGroupData::emptyIconIsWrittenAsNull()
{
    ZeGroupData group;
    group.icon = QImage();
    QVERIFY(ZeGroupData::to_json(group).value(QLatin1String("icon")).isNull());
    group.icon = QVariant();
    QVERIFY(ZeGroupData::to_json(group).value(QLatin1String("icon")).isNull());
}

void TestZeGroupData::missingIconReadsAsEmptyImage()
{
    ZeGroupData read;
    QVERIFY(ZeGroupData::from_json({{QStringLiteral("name"), QStringLiteral("g")}}, read));
    QVERIFY(read.icon.canConvert<QImage>());
    QVERIFY(read.icon.value<QImage>().isNull());
}

void TestZeGroupData::groupsAreMadeInWorkerThreads()
{
    const QJsonObject object = {{QStringLiteral("name"), QStringLiteral("g")}};
    bool ok = false;
    QScopedPointer<QThread> thread(QThread::create([object, &ok] {
        ZeGroupData made;
        ZeGroupData read;
        ok = ZeGroupData::from_json(object, read) && read.name == QLatin1String("g")
            && made.icon.userType() == QMetaType::QImage && !made.icon.value<QImage>().isNull();
    }));
    thread->start();
    QVERIFY(thread->wait(10000));
    QVERIFY(ok);
}

QTEST_MAIN(TestZeGroupData)
#include "tst_zegroupdata.moc"
