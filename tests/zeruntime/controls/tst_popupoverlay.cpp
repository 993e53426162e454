#include <QtTest>

#include "controls/popupoverlay.h"

class TestPopupOverlay : public QObject
{
    Q_OBJECT

private slots:
    void oneHiddenOverlayThatCoversWhatItIsAttachedTo();
    void survivesTheWidgetItWasAttachedTo();
};

void TestPopupOverlay::oneHiddenOverlayThatCoversWhatItIsAttachedTo()
{
    PopupOverlay *overlay = PopupOverlay::instance();
    QVERIFY(overlay);
    QCOMPARE(PopupOverlay::instance(), overlay);
    QVERIFY(overlay->isHidden());

    QWidget host;
    host.resize(150, 90);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    overlay->attachTo(&host);
    QCOMPARE(overlay->parentWidget(), &host);
    QCOMPARE(overlay->geometry(), QRect(0, 0, 150, 90));
    QVERIFY(overlay->isHidden());
    overlay->show();
    host.resize(200, 100);
    QCOMPARE(overlay->geometry(), QRect(0, 0, 200, 100));

    QImage image(host.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    overlay->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(image.pixelColor(10, 10), QColor(155, 155, 155));
    overlay->attachTo(nullptr);
}

void TestPopupOverlay::survivesTheWidgetItWasAttachedTo()
{
    QPointer<PopupOverlay> overlay = PopupOverlay::instance();
    auto *host = new QWidget;
    overlay->attachTo(host);
    delete host;
    QVERIFY(overlay.isNull());
    PopupOverlay *fresh = PopupOverlay::instance();
    QVERIFY(fresh);
    QVERIFY(fresh->isHidden());
}

QTEST_MAIN(TestPopupOverlay)
#include "tst_popupoverlay.moc"
