#include <QtTest>

#include <QX11Info>

#include "controls/xatomhelper.h"
#include "support/xvfbrerun.h"
#include "support/zetimerwait.h"

class TestXAtomHelper : public QObject
{
    Q_OBJECT

private slots:
    void outsideX11NothingIsAskedAndWindowsBecomeFrameless();
    void desktopDecision_data();
    void desktopDecision();
    void wexoDesktopUnderX11();
    void otherDesktopUnderX11();
};

void TestXAtomHelper::outsideX11NothingIsAskedAndWindowsBecomeFrameless()
{
    if (running_under_xvfb())
        QSKIP("the offscreen case");
    XAtomHelper *helper = XAtomHelper::instance();
    QCOMPARE(XAtomHelper::instance(), helper);
    QVERIFY(!helper->is_wexo_desktop());
    QVERIFY(helper->findChildren<QTimer *>().isEmpty());
    QSignalSpy toggled(helper, &XAtomHelper::compositorToggled);
    // Longer than a poll would take, were there one.
    QVERIFY(timers_due_have_fired(600));
    QCOMPARE(toggled.count(), 0);
    QVERIFY(!helper->compositor_running());

    QWidget window;
    helper->apply_window_hints(&window);
    QCOMPARE(window.windowFlags(), Qt::Window | Qt::FramelessWindowHint);
    QVERIFY(!helper->window_hints_set(&window));
    QCOMPARE(helper->motif_hints(window.winId()).flags, 0u);
    QVERIFY(!helper->wexo_decoration(window.winId()));
    helper->set_border_radius(window.winId(), 1, 2, 3, 4);
    QCOMPARE(helper->border_radius(window.winId()).top_left, 0u);
    helper->enable_blur(&window);
    helper->disable_blur(&window);
    // The deferred hints do no harm either.
    QVERIFY(timers_due_have_fired(150));
}

void TestXAtomHelper::desktopDecision_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<bool>("wexo");
    QTest::newRow("capitals") << "WEXO" << true;
    QTest::newRow("name with more appended") << "wexo-session" << false;
    QTest::newRow("several desktops") << "wexo:GNOME" << false;
    QTest::newRow("unset") << "" << false;
}

// Each case runs in its own X11 child, since the helper decides once per process.
void TestXAtomHelper::desktopDecision()
{
    QFETCH(QString, desktop);
    QFETCH(bool, wexo);
    if (running_under_xvfb()) {
        QCOMPARE(XAtomHelper::instance()->is_wexo_desktop(), qEnvironmentVariableIntValue("ZE_EXPECT_WEXO") == 1);
        return;
    }
    QProcessEnvironment extra;
    if (!desktop.isEmpty())
        extra.insert("XDG_CURRENT_DESKTOP", desktop);
    extra.insert("ZE_EXPECT_WEXO", wexo ? "1" : "0");
    bool passed = false;
    QString output;
    QString why;
    if (!rerun_under_xvfb(QStringLiteral("desktopDecision:%1").arg(QTest::currentDataTag()), extra, &passed, &output, &why))
        QSKIP(qPrintable(why));
    QVERIFY2(passed, qPrintable(output));
}

void TestXAtomHelper::wexoDesktopUnderX11()
{
    if (!running_under_xvfb()) {
        QProcessEnvironment extra;
        extra.insert("XDG_CURRENT_DESKTOP", "wexo");
        bool passed = false;
        QString output;
        QString why;
        if (!rerun_under_xvfb(QStringLiteral("wexoDesktopUnderX11"), extra, &passed, &output, &why))
            QSKIP(qPrintable(why));
        QVERIFY2(passed, qPrintable(output));
        return;
    }

    QVERIFY(QX11Info::isPlatformX11());
    XAtomHelper *helper = XAtomHelper::instance();
    QVERIFY(helper->is_wexo_desktop());

    // The toolkit writes Motif hints of its own on its windows; the root window carries none.
    const quint64 root = QX11Info::appRootWindow();
    const MotifWmHints none = helper->motif_hints(root);
    QCOMPARE(none.flags + none.functions + none.decorations + none.input_mode + none.status, 0u);

    QWidget window;
    const Qt::WindowFlags flags = window.windowFlags();
    helper->apply_window_hints(&window);
    QCOMPARE(window.windowFlags(), flags);
    const MotifWmHints hints = helper->motif_hints(window.winId());
    QCOMPARE(hints.flags, 11u);
    QCOMPARE(hints.functions, 1u);
    QCOMPARE(hints.decorations, 2u);
    QCOMPARE(hints.input_mode, 0u);
    QCOMPARE(hints.status, 1u);
    QVERIFY(XAtomHelper::has_border_hint(window.winId()));
    QVERIFY(!XAtomHelper::has_border_hint(root));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(helper->motif_hints(window.winId()).flags, 11u);

    helper->set_border_radius(window.winId(), 8, 260, 0, 3);
    const WindowCornerRadii radii = helper->border_radius(window.winId());
    QCOMPARE(radii.top_left, 8u);
    QCOMPARE(radii.top_right, 4u);
    QCOMPARE(radii.bottom_right, 3u);

    QVERIFY(!helper->wexo_decoration(window.winId()));
    helper->set_wexo_decoration(window.winId(), true);
    QVERIFY(helper->wexo_decoration(window.winId()));
    helper->set_wexo_decoration(window.winId(), false);
    QVERIFY(!helper->wexo_decoration(window.winId()));

    // Xvfb runs no compositing manager: the first polls find nothing to announce.
    QSignalSpy toggled(helper, &XAtomHelper::compositorToggled);
    QSignalSpy polls(helper->findChild<QTimer *>(), &QTimer::timeout);
    QVERIFY(polls.isValid());
    QTRY_VERIFY_WITH_TIMEOUT(polls.count() >= 2, 20000);
    QCOMPARE(toggled.count(), 0);
    QVERIFY(!helper->compositor_running());
}

void TestXAtomHelper::otherDesktopUnderX11()
{
    if (!running_under_xvfb()) {
        QProcessEnvironment extra;
        extra.insert("XDG_CURRENT_DESKTOP", "GNOME");
        bool passed = false;
        QString output;
        QString why;
        if (!rerun_under_xvfb(QStringLiteral("otherDesktopUnderX11"), extra, &passed, &output, &why))
            QSKIP(qPrintable(why));
        QVERIFY2(passed, qPrintable(output));
        return;
    }

    XAtomHelper *helper = XAtomHelper::instance();
    QVERIFY(!helper->is_wexo_desktop());
    QWidget window;
    helper->apply_window_hints(&window);
    QCOMPARE(window.windowFlags(), Qt::Window | Qt::FramelessWindowHint);
    QVERIFY(helper->motif_hints(window.winId()).flags != 11u);
}

QTEST_MAIN(TestXAtomHelper)
#include "tst_xatomhelper.moc"
