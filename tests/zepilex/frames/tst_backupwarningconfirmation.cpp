#include "frames/backupwarningconfirmation.h"

#include "controls/checkbox.h"
#include "controls/flatbutton.h"
#include "controls/messagebox.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

namespace {

QAbstractButton *button_named(QWidget *parent, const QString &text)
{
    for (QAbstractButton *button : parent->findChildren<QAbstractButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

void send_mouse(QWidget *widget, QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, widget->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

}

class TestBackupWarningConfirmation : public QObject
{
    Q_OBJECT

private slots:
    void continueWithoutTheTickWarnsAndStaysOpen();
    void endsWithZero_data();
    void endsWithZero();
    void riskTextIsInertAndScrolls();
    void dragsWithTheLeftButton();
    void outlineIsTheGradientWithoutCompositor();
};

void TestBackupWarningConfirmation::continueWithoutTheTickWarnsAndStaysOpen()
{
    BackupWarningConfirmation dialog;
    QAbstractButton *continue_button = button_named(&dialog, "Continue");
    QVERIFY(continue_button);
    QVERIFY(!dialog.accept_check()->isChecked());

    QString warning_message;
    QString warning_submessage;
    bool still_open = false;
    QTimer::singleShot(0, &dialog, [&] {
        QTimer::singleShot(0, &dialog, [&] {
            auto *box = qobject_cast<MessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                dialog.done(-1);
                return;
            }
            warning_message = box->message();
            warning_submessage = box->submessage();
            box->button(0)->click();
        });
        continue_button->click();
        still_open = dialog.isVisible();
        dialog.accept_check()->setChecked(true);
        continue_button->click();
    });
    QCOMPARE(dialog.exec(), 1);
    QCOMPARE(warning_message, QString("Attention Please"));
    QCOMPARE(warning_submessage, QString("If you wish to proceed, please read and confirm the content above first."));
    QVERIFY(still_open);
}

void TestBackupWarningConfirmation::endsWithZero_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("cancel with the box ticked") << "ticked cancel";
    QTest::newRow("escape") << "escape";
    QTest::newRow("close request") << "close";
}

void TestBackupWarningConfirmation::endsWithZero()
{
    QFETCH(QString, ending);
    BackupWarningConfirmation dialog;
    QTimer::singleShot(0, &dialog, [&] {
        if (ending == "ticked cancel")
            dialog.accept_check()->setChecked(true);
        if (ending.endsWith("cancel"))
            button_named(&dialog, "Cancel")->click();
        else if (ending == "escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
    });
    QCOMPARE(dialog.exec(), 0);
}

void TestBackupWarningConfirmation::riskTextIsInertAndScrolls()
{
    BackupWarningConfirmation dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTextEdit *text = dialog.risk_text();
    QCOMPARE(dialog.size(), QSize(540, 460));
    QCOMPARE(text->focusPolicy(), Qt::NoFocus);
    QCOMPARE(text->textInteractionFlags(), Qt::NoTextInteraction);
    QVERIFY(text->isReadOnly());
    QVERIFY(text->toPlainText().startsWith("Dear user, you have chosen not to make backups"));
    QCOMPARE(text->toHtml().count("background-color:rgba(255,128,0"), 3);
    QVERIFY(text->toPlainText().endsWith("contact our customer service."));
    QVERIFY(text->verticalScrollBar()->maximum() > 0);
    for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>()) {
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    }
}

void TestBackupWarningConfirmation::dragsWithTheLeftButton()
{
    BackupWarningConfirmation dialog;
    dialog.move(100, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QPoint start = dialog.pos();
    // The left margin holds no child, so the press reaches the dialog itself.
    const QPoint grip = dialog.mapToGlobal(QPoint(5, 200));
    send_mouse(&dialog, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    send_mouse(&dialog, QEvent::MouseMove, grip + QPoint(40, 25), Qt::LeftButton);
    QCOMPARE(dialog.pos(), start + QPoint(40, 25));
    send_mouse(&dialog, QEvent::MouseButtonRelease, grip + QPoint(40, 25), Qt::NoButton);
    send_mouse(&dialog, QEvent::MouseMove, grip + QPoint(90, 90), Qt::NoButton);
    QCOMPARE(dialog.pos(), start + QPoint(40, 25));
}

void TestBackupWarningConfirmation::outlineIsTheGradientWithoutCompositor()
{
    BackupWarningConfirmation dialog;
    QImage image(dialog.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    dialog.render(&image);
    // The fill fades from blue at the bottom to white at the top; the outline runs the other
    // way, so the top edge is blue over the white fill.
    const QColor top_edge = image.pixelColor(dialog.width() / 2, 0);
    const QColor below_top = image.pixelColor(dialog.width() / 2, 3);
    QVERIFY2(top_edge.blue() - top_edge.red() > 40, qPrintable(top_edge.name()));
    QVERIFY2(below_top.red() > 240 && below_top.green() > 240, qPrintable(below_top.name()));
}

QTEST_MAIN(TestBackupWarningConfirmation)
#include "tst_backupwarningconfirmation.moc"
