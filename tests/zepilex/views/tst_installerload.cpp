#include <QtTest>

#include <QClipboard>
#include <QLabel>
#include <QStackedWidget>

#include "controls/messagebox.h"
#include "model/zepatch.h"
#include "support/zemodalscript.h"
#include "support/zepatchbuilder.h"
#include "views/installer.h"
#include "views/installer_p.h"
#include "zepilex.h"

// Loading runs on the one wizard of the process, as the windowed start does.
class TestInstaller : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void loadedPatchFillsTheView();
    void protectedPatchLoadsLocked();
    void failedLoadOffersTheLog_data();
    void failedLoadOffersTheLog();

private:
    QString build_patch(const QString &name, const QString &key = QString());

    QTemporaryDir m_dir;
    QString m_deb;
    int m_count = 0;
};

void TestInstaller::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_deb = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "hello", "1.0");
    QVERIFY(!m_deb.isEmpty());
}

QString TestInstaller::build_patch(const QString &name, const QString &key)
{
    ZePatchBuilder builder;
    builder.project().name = name;
    builder.project().passwd = key;
    builder.add_package(m_deb);
    const QString root = m_dir.filePath(QString::number(++m_count));
    QString error;
    return builder.build(root, &error) ? root : QString();
}

void TestInstaller::loadedPatchFillsTheView()
{
    const QString root = build_patch("Weekly fixes");
    QVERIFY(!root.isEmpty());
    // Any box asking something would be answered here, and seen.
    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box_with_buttons(0, &seen);
    QVERIFY(Installer::load_patch(root));

    Installer *view = Installer::instance();
    QCOMPARE(ZePilex::instance()->view_stack()->currentWidget(), view);
    QVERIFY(view->d->patch && view->d->patch->unlocked());
    QCOMPARE(view->patch_name_label->text(), QString("Weekly fixes"));
    QCOMPARE(view->page_stack->currentIndex(), 0);
    // The busy box went away with the run; no box was left to answer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(seen.isEmpty());
    QCOMPARE(script.pending(), 1);
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<MessageBox *>(widget));
    // The start leaves the window to ZePilex::open.
    QVERIFY(!ZePilex::instance()->isVisible());
}

void TestInstaller::protectedPatchLoadsLocked()
{
    const QString root = build_patch("Locked fixes", "secret");
    QVERIFY(!root.isEmpty());
    QVERIFY(Installer::load_patch(root));
    const QSharedPointer<zemo::ZePatch> patch = Installer::instance()->d->patch;
    QVERIFY(patch && !patch->unlocked());
    QCOMPARE(Installer::instance()->patch_name_label->text(), QString("Locked fixes"));
}

void TestInstaller::failedLoadOffersTheLog_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("copied");

    QTest::newRow("close") << 0 << false;
    QTest::newRow("copy") << 1 << true;
    QTest::newRow("window closed") << int(MessageBox::closed_result) << true;
}

void TestInstaller::failedLoadOffersTheLog()
{
    QFETCH(int, answer);
    QFETCH(bool, copied);

    const QString root = build_patch("Kept");
    QVERIFY(Installer::load_patch(root));
    const QSharedPointer<zemo::ZePatch> before = Installer::instance()->d->patch;
    QGuiApplication::clipboard()->setText("untouched");

    QList<SeenBox> seen;
    ModalScript script;
    script.answer_box_with_buttons(answer, &seen);
    if (copied)
        script.answer_box(0, &seen);
    QVERIFY(!Installer::load_patch(m_dir.filePath("missing")));

    QCOMPARE(script.pending(), 0);
    QCOMPARE(seen.size(), copied ? 2 : 1);
    const SeenBox error = seen.first();
    QCOMPARE(error.type, int(MessageBox::Error));
    QCOMPARE(error.message, QString("File Open Failed"));
    QVERIFY(!error.submessage.isEmpty());
    QVERIFY2(error.detail.contains("Failed to open target file."), qPrintable(error.detail));
    QCOMPARE(error.buttons, QStringList({ "Close", "Cpoy Detail" }));
    if (copied) {
        QCOMPARE(QGuiApplication::clipboard()->text(), error.detail);
        const SeenBox success = seen.at(1);
        QCOMPARE(success.type, int(MessageBox::Success));
        QCOMPARE(success.message, QString("Successful"));
        QCOMPARE(success.submessage, QString("The log has been copied to the clipboard"));
        QCOMPARE(success.buttons, QStringList({ "OK" }));
    } else {
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("untouched"));
    }
    // A failed load keeps the patch the view had.
    QCOMPARE(Installer::instance()->d->patch, before);
}

QTEST_MAIN(TestInstaller)
#include "tst_installerload.moc"
