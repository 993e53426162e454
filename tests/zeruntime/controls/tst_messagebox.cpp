#include <QtTest>

#include <QLabel>
#include <QMovie>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include "controls/circularprogress.h"
#include "controls/flatbutton.h"
#include "controls/messagebox.h"
#include "controls/progress.h"
#include "controls/textfield.h"
#include "support/zecommandlayout.h"
#include "support/zetimerwait.h"
#include "zedefine.h"

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void defaultBoxEndsWithButtonIndexOrCloseResult_data();
    void defaultBoxEndsWithButtonIndexOrCloseResult();
    void keysNeverEndTheBox();
    void boxWithoutButtonsEndsOnlyByCloseOrCaller();
    void secondButtonListReplacesTheFirst();
    void newBoxDefaults();
    void messageTypeChoosesPicture_data();
    void messageTypeChoosesPicture();
    void loadingMovieRunsOnlyWhileLoading();
    void emptyTextsHideTheirLines();
    void outsideTextIsNeverMarkup();
    void detailReplacesAndAppends();
    void longMessageIsElidedWhileWordWrapIsOff();
    void progressTruncatesAndOutOfRangeIsIndeterminate_data();
    void progressTruncatesAndOutOfRangeIsIndeterminate();
    void boxKeepsItsWidthAndGrowsWithItsParts();
    void detailWrapsBetweenWords_data();
    void detailWrapsBetweenWords();
    void commandStandsWholeAndSelectable_data();
    void commandStandsWholeAndSelectable();
    void growingBoxStaysCentredOnItsWindow();
    void logFollowedToItsEndShowsWholeLines();
    void outlineIsTheBlueGradientWithoutCompositor();
    void leftButtonDragMovesTheBox();
};

namespace {

QLabel *label_of(const MessageBox &box, const char *name)
{
    return box.findChild<QLabel *>(QLatin1String(name));
}

QWidget *part_of(const MessageBox &box, const char *name)
{
    return box.findChild<QWidget *>(QLatin1String(name));
}

// Shown relative to the box, whether or not the box itself is on screen.
bool shown(const MessageBox &box, const char *name)
{
    return part_of(box, name)->isVisibleTo(const_cast<MessageBox *>(&box));
}

int exec_with(MessageBox &box, const std::function<void()> &action)
{
    QTimer::singleShot(0, &box, action);
    return box.exec();
}

QImage picture(const QString &path)
{
    return QPixmap(path).toImage();
}

}

void TestMessageBox::defaultBoxEndsWithButtonIndexOrCloseResult_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("result");
    QTest::newRow("Cancel") << 0 << 0;
    QTest::newRow("Ok") << 1 << 1;
    QTest::newRow("close request") << -1 << -255;
    QTest::newRow("accept") << -2 << 1;
}

void TestMessageBox::defaultBoxEndsWithButtonIndexOrCloseResult()
{
    QFETCH(int, action);
    QFETCH(int, result);
    MessageBox box;
    QSignalSpy finished(&box, &QDialog::finished);
    const int got = exec_with(box, [&box, action]() {
        if (action >= 0)
            QTest::mouseClick(box.button(action), Qt::LeftButton);
        else if (action == -1)
            box.close();
        else
            box.accept();
    });
    QCOMPARE(got, result);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), result);
    QVERIFY(!box.isVisible());
}

void TestMessageBox::keysNeverEndTheBox()
{
    MessageBox box;
    box.set_input_visiable(true);
    QStringList seen;
    const int got = exec_with(box, [&box, &seen]() {
        // Once on the box itself, once through the focused input line, which passes them up.
        box.input()->setFocus();
        for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(&box, Qt::Key(key));
            QTest::keyClick(box.input(), Qt::Key(key));
            if (!box.isVisible())
                seen << QKeySequence(key).toString();
        }
        box.close();
    });
    QCOMPARE(seen, QStringList());
    QCOMPARE(got, -255);
}

void TestMessageBox::boxWithoutButtonsEndsOnlyByCloseOrCaller()
{
    MessageBox box(MessageBox::Waiting, QStringLiteral("Loading..."), QString(), QString(), {});
    QVERIFY(!shown(box, "buttons"));
    QCOMPARE(box.button(0), nullptr);
    QCOMPARE(box.findChildren<FlatButton *>().size(), 0);
    QCOMPARE(exec_with(box, [&box]() {
                 QTest::keyClick(&box, Qt::Key_Escape);
                 box.close();
             }),
             -255);
}

void TestMessageBox::secondButtonListReplacesTheFirst()
{
    MessageBox box;
    box.set_buttons({{QStringLiteral("A"), 1, true}, {QStringLiteral("B"), 5, true}, {QStringLiteral("C"), 6, true}});
    box.set_buttons({{QStringLiteral("Close"), 0, true}, {QStringLiteral("Copy"), 3, false}});
    QTRY_COMPARE(box.findChildren<FlatButton *>().size(), 2);
    QVERIFY(shown(box, "buttons"));
    QCOMPARE(box.button(0)->text(), QStringLiteral("Close"));
    QCOMPARE(box.button(1)->role(), ButtonRole::Primary);
    QVERIFY(!box.button(1)->isEnabled());
    QCOMPARE(box.button(2), nullptr);
    QCOMPARE(box.button(-1), nullptr);
    for (FlatButton *button : box.findChildren<FlatButton *>()) {
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(button->height(), 30);
    }
    // A disabled button does not answer; the enabled one is counted from 0 again.
    QCOMPARE(exec_with(box, [&box]() {
                 QTest::mouseClick(box.button(1), Qt::LeftButton);
                 QTest::mouseClick(box.button(0), Qt::LeftButton);
             }),
             0);
}

void TestMessageBox::newBoxDefaults()
{
    MessageBox box;
    QCOMPARE(box.message_type(), MessageBox::Info);
    QCOMPARE(box.windowTitle(), QStringLiteral("Dialog"));
    QCOMPARE(box.property("useStyleWindowManager"), QVariant(false));
    QVERIFY(box.testAttribute(Qt::WA_Hover));
    QCOMPARE(box.palette().color(QPalette::Inactive, QPalette::Window), QColor(QStringLiteral("#f0f4ff")));
    QCOMPARE(box.button(0)->text(), QStringLiteral("Cancel"));
    QCOMPARE(box.button(0)->role(), ButtonRole::Default);
    QCOMPARE(box.button(1)->text(), QStringLiteral("Ok"));
    QCOMPARE(box.button(1)->role(), ButtonRole::Primary);
    QVERIFY(!shown(box, "spinner"));
    QVERIFY(shown(box, "icon"));
    for (const char *hidden : {"detail", "input", "warning", "progress"})
        QVERIFY2(!shown(box, hidden), hidden);
    QCOMPARE(box.input(), box.findChild<TextField *>());
    QCOMPARE(box.input()->height(), 35);
    QCOMPARE(box.findChild<Progress *>()->progressMode(), Indeterminate);
    QCOMPARE(box.findChild<CircularProgress *>()->progressMode(), Indeterminate);
    QCOMPARE(box.findChild<CircularProgress *>()->size(), 50);
}

void TestMessageBox::messageTypeChoosesPicture_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("spinner");
    QTest::addColumn<QString>("path");
    const QString res = QStringLiteral(":/zemo/resource/");
    QTest::newRow("Waiting") << 0 << true << QString();
    QTest::newRow("Help") << 2 << false << QString();
    QTest::newRow("Question") << 3 << false << res + "dialog-question.svg";
    QTest::newRow("Info") << 4 << false << res + "dialog-info.svg";
    QTest::newRow("Warning") << 5 << false << res + "dialog-warning.svg";
    QTest::newRow("Error") << 6 << false << res + "dialog-error.svg";
    QTest::newRow("Success") << 7 << false << res + "dialog-success.svg";
    QTest::newRow("unknown 9") << 9 << false << res + "dialog-info.svg";
}

void TestMessageBox::messageTypeChoosesPicture()
{
    QFETCH(int, type);
    QFETCH(bool, spinner);
    QFETCH(QString, path);
    MessageBox box;
    box.set_message_type(MessageBox::Error);
    box.set_message_type(MessageBox::MessageType(type));
    QCOMPARE(int(box.message_type()), type);
    QCOMPARE(shown(box, "spinner"), spinner);
    QCOMPARE(shown(box, "icon"), !spinner);
    if (spinner)
        return;
    QLabel *icon = label_of(box, "icon");
    QCOMPARE(icon->size(), QSize(64, 64));
    QVERIFY(icon->hasScaledContents());
    const QPixmap shown_picture = icon->pixmap(Qt::ReturnByValue);
    if (path.isEmpty()) {
        QVERIFY(shown_picture.isNull());
    } else {
        QVERIFY(!picture(path).isNull());
        QCOMPARE(shown_picture.toImage(), picture(path));
    }
}

void TestMessageBox::loadingMovieRunsOnlyWhileLoading()
{
    MessageBox box;
    QLabel *icon = label_of(box, "icon");
    box.set_message_type(MessageBox::Loading);
    QVERIFY(icon->movie());
    QVERIFY(icon->movie()->isValid());
    QCOMPARE(icon->movie()->state(), QMovie::Running);
    QVERIFY(!shown(box, "spinner"));

    QMovie *movie = icon->movie();
    box.set_message_type(MessageBox::Success);
    QCOMPARE(movie->state(), QMovie::NotRunning);
    QCOMPARE(icon->movie(), nullptr);

    box.set_movie(QStringLiteral(":/zemo/resource/ani_loading3.gif"));
    QCOMPARE(movie->state(), QMovie::Running);
    QCOMPARE(icon->movie(), nullptr);
    box.set_icon(QPixmap(QStringLiteral(":/zemo/resource/dialog-error.svg")));
    QCOMPARE(movie->state(), QMovie::NotRunning);
    QVERIFY(!icon->pixmap(Qt::ReturnByValue).isNull());
}

void TestMessageBox::emptyTextsHideTheirLines()
{
    MessageBox box(MessageBox::Error, QStringLiteral("Installation failed."), QStringLiteral("dpkg said no"),
                   QString(), {{QStringLiteral("Close"), 0, true}});
    QCOMPARE(box.windowTitle(), QStringLiteral("Installation failed."));
    QVERIFY(shown(box, "message"));
    QVERIFY(shown(box, "submessage"));
    QVERIFY(!shown(box, "detail"));

    box.set_message(QString());
    QCOMPARE(box.windowTitle(), QString());
    QVERIFY(!shown(box, "message"));
    box.set_submessage(QString());
    QVERIFY(!shown(box, "submessage"));

    box.set_warning(QStringLiteral("  \t "));
    QVERIFY(!shown(box, "warning"));
    box.set_warning(QStringLiteral("  Wrong key.\n"));
    QVERIFY(shown(box, "warning"));
    QCOMPARE(label_of(box, "warning")->text(), QStringLiteral("Wrong key."));
    box.set_warning(QString());
    QVERIFY(!shown(box, "warning"));
}

void TestMessageBox::outsideTextIsNeverMarkup()
{
    // Group names, log lines and task messages reach these lines: markup in them stays text.
    const QString markup = QStringLiteral("<b>Kernel</b> <img src=\"x\">");
    MessageBox box(MessageBox::Error, markup, markup, QString(), {{QStringLiteral("Close"), 0, true}});
    box.set_warning(markup);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    for (const char *name : {"message", "submessage", "warning"}) {
        QLabel *label = label_of(box, name);
        QCOMPARE(label->text(), markup);
        // What is drawn is the text's own characters, not what they would mark up.
        const QImage shown = label->grab().toImage();
        const Qt::TextFormat format = label->textFormat();
        label->setTextFormat(Qt::PlainText);
        const QImage literal = label->grab().toImage();
        label->setTextFormat(Qt::RichText);
        const QImage marked_up = label->grab().toImage();
        label->setTextFormat(format);
        QVERIFY2(shown == literal, name);
        QVERIFY2(shown != marked_up, name);
    }
}

void TestMessageBox::detailReplacesAndAppends()
{
    MessageBox box;
    box.set_detail(QStringLiteral("first"));
    QVERIFY(shown(box, "detail"));
    box.add_detail(QStringLiteral("second"));
    box.add_detail(QStringLiteral("third"));
    QCOMPARE(box.detail(), QStringLiteral("first\nsecond\nthird"));
    auto *edit = box.findChild<QTextEdit *>(QStringLiteral("detail"));
    QVERIFY(edit->isReadOnly());
    QCOMPARE(edit->textCursor().position(), box.detail().size());

    box.set_detail(QString());
    QVERIFY(!shown(box, "detail"));
    box.add_detail(QStringLiteral("again"));
    QVERIFY(shown(box, "detail"));
    QCOMPARE(box.detail(), QStringLiteral("again"));
}

void TestMessageBox::longMessageIsElidedWhileWordWrapIsOff()
{
    const QString text = QStringLiteral("The patch could not be loaded because its archives do not match the "
                                        "checksum recorded when it was built, so nothing was installed.");
    MessageBox box;
    box.set_message_wordwarp(false);
    box.set_message(text);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QLabel *label = label_of(box, "message");
    QVERIFY(label->fontMetrics().horizontalAdvance(text) > 330);
    QVERIFY(label->text().endsWith(QChar(0x2026)));
    QVERIFY(label->text().size() < text.size());
    QCOMPARE(box.message(), text);

    box.set_message_wordwarp(true);
    QVERIFY(label->text() != text);
    box.set_message(text);
    QCOMPARE(label->text(), text);

    // A short text fits and stays whole.
    box.set_submessage_wordwarp(false);
    box.set_submessage(QStringLiteral("short"));
    box.resize(box.size());
    QCOMPARE(label_of(box, "submessage")->text(), QStringLiteral("short"));
}

void TestMessageBox::progressTruncatesAndOutOfRangeIsIndeterminate_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("mode");
    QTest::newRow("42.9") << 42.9 << 42 << int(Determinate);
    QTest::newRow("0") << 0.0 << 0 << int(Determinate);
    QTest::newRow("100") << 100.0 << 100 << int(Determinate);
    QTest::newRow("-1 keeps the last value") << -1.0 << 7 << int(Indeterminate);
    QTest::newRow("-0.5 truncates to 0") << -0.5 << 0 << int(Determinate);
    QTest::newRow("100.7") << 100.7 << 100 << int(Determinate);
    QTest::newRow("101") << 101.0 << 7 << int(Indeterminate);
}

void TestMessageBox::progressTruncatesAndOutOfRangeIsIndeterminate()
{
    QFETCH(double, value);
    QFETCH(int, progress);
    QFETCH(int, mode);
    MessageBox box;
    box.set_progress(7);
    box.set_progress(value);
    QCOMPARE(box.progress(), progress);
    QCOMPARE(int(box.findChild<Progress *>()->progressMode()), mode);
    QVERIFY(!shown(box, "progress"));
    box.set_progress_visiable(true);
    QVERIFY(shown(box, "progress"));
}

void TestMessageBox::boxKeepsItsWidthAndGrowsWithItsParts()
{
    MessageBox box(MessageBox::Info, QStringLiteral("Hello"), QString(), QString(), {{QStringLiteral("Ok"), 3, true}});
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.width(), 360);
    QCOMPARE(box.button(0)->mapTo(&box, QPoint(0, 29)).y(), box.height() - 15 - 1);
    const int small = box.height();

    box.set_detail(QStringLiteral("line"));
    box.set_input_visiable(true);
    QTRY_COMPARE(box.height(), small + 120 + 15 + 35 + 15);
    QCOMPARE(box.width(), 360);
    QCOMPARE(box.minimumSize(), box.maximumSize());

    box.set_buttons_visiable(false);
    box.set_detail_visiable(false);
    box.set_input_visiable(false);
    QTRY_VERIFY(box.height() < small);
}

void TestMessageBox::detailWrapsBetweenWords_data()
{
    QTest::addColumn<QString>("detail");
    QTest::newRow("no-backup warning")
        << QStringLiteral("Direct installation without backup may involve the following risks: \nIf the Patch is installed "
                          "abnormally, it cannot be automatically restored to the system state before the Patch is installed; "
                          "\nIf the system runs abnormally after the Patch is installed, it cannot be manually restored to the "
                          "system state before the Patch is installed.");
    QTest::newRow("French start confirmation")
        << QStringLiteral("Avant l’installation, fermez toutes les applications qui tournent en arrière-plan pour éviter "
                          "conflits et interférences. Vérifiez aussi que tous les fichiers, espaces de travail, etc. que vous "
                          "êtes en train de modifier ont été enregistrés, pour ne pas perdre de données si l’appareil "
                          "s’interrompt pendant l’installation.");
    QTest::newRow("log line with a path longer than a line")
        << QStringLiteral("<b>Error</b> cannot write /media/backup/snapshots/2026-01-20_09-30-00/var/lib/dpkg/info/"
                          "zemo-very-long-package-name-for-testing.md5sums: No space left on device");
}

// A break inside a word is allowed only in a word longer than a whole line, and no line runs
// past the editor's edge.
void TestMessageBox::detailWrapsBetweenWords()
{
    QFETCH(QString, detail);
    MessageBox box(MessageBox::Warning, QStringLiteral("Attention Please"), QString(), detail, {{QStringLiteral("Ok"), 3, true}});
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTextDocument *document = box.findChild<QTextEdit *>(QStringLiteral("detail"))->document();
    const qreal width = document->textWidth();
    QVERIFY(width > 0);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QString shown = text.mid(line.textStart(), line.textLength());
            QVERIFY2(line.naturalTextWidth() <= width, qPrintable(shown));
            const int end = line.textStart() + line.textLength();
            if (i + 1 == layout->lineCount() || end >= text.size())
                continue;
            const bool inside_word = text.at(end - 1).isLetterOrNumber() && text.at(end).isLetterOrNumber();
            QVERIFY2(!inside_word || !shown.contains(QLatin1Char(' ')),
                     qPrintable(QStringLiteral("broken inside a word: \"%1\" | \"%2\"").arg(shown, text.mid(end, 12))));
        }
    }
}

void TestMessageBox::commandStandsWholeAndSelectable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("commands");
    const QString restore = zemo::ZeDefine::instance()->app_binary_path() + " --nogui --restore 7c4e2f10-5a3b-4d6e-9e18-2b3c4d5e6f70";
    const QString purge = QStringLiteral("dpkg --purge zpfail zpwalk-core");
    QTest::newRow("English") << "The installation of this update was interrupted. Roll it back with \"Rollback this update\", or "
                                "from the console: " + restore
                             << QStringList{restore};
    QTest::newRow("French") << QString::fromUtf8("Le système n’est pas tel qu’il était avant l’installation ; ces paquets ne le sont "
                                                 "pas : zpfail (à moitié configuré 1.0, n’était pas installé).\nSupprimez ce que "
                                                 "l’installation a ajouté : ") + purge + "\nAnnulez de nouveau la mise à jour : "
                                   + restore
                            << QStringList{purge, restore};
    QTest::newRow("Chinese") << QString::fromUtf8("此更新的安装在完成前被中断。请使用“回滚此更新”或在控制台中回滚：") + restore
                             << QStringList{restore};
}

// A command the user is to type stands whole on a line of its own, never broken at its blanks
// or hyphens, and it is copied as it is typed: the box widens to hold it.
void TestMessageBox::commandStandsWholeAndSelectable()
{
    QFETCH(QString, text);
    QFETCH(QStringList, commands);
    MessageBox box(MessageBox::Error, QStringLiteral("Installation failed"), text, QString(), {{QStringLiteral("Close"), 0, true}});
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QLabel *label = label_of(box, "submessage");
    QCOMPARE(box.submessage(), text);
    for (const QString &command : commands)
        QCOMPARE(command_layout_fault(label, command), QString());
    QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    QTextDocument shown;
    shown.setHtml(label->text());
    label->setSelection(0, shown.characterCount() - 1);
    for (const QString &command : commands)
        QVERIFY2(label->selectedText().contains(command), qPrintable(label->selectedText()));
}

// A box that grows once shown (a busy box turned into an error box) grows around its middle,
// so it stays on its window instead of hanging below it.
void TestMessageBox::growingBoxStaysCentredOnItsWindow()
{
    QWidget window;
    window.setGeometry(50, 40, 700, 520);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageBox box(MessageBox::Loading, QStringLiteral("Checking"), QStringLiteral("just a moment..."), QString(), {}, &window);
    box.open();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint centre = window.frameGeometry().center();
    QVERIFY2(qAbs(box.frameGeometry().center().y() - centre.y()) <= 2, qPrintable(QString::number(box.y())));

    box.set_message_type(MessageBox::Error);
    box.set_submessage(QStringLiteral("The rsync process encountered an error. Please check the error message and ensure that "
                                      "rsync is properly installed and configured on your system."));
    box.set_detail(QStringLiteral("<b>Info</b> Initializing the capacity probing process..."));
    box.set_buttons({{QStringLiteral("Back"), 0, true}, {QStringLiteral("Copy Detail"), 3, true}});
    QTRY_VERIFY(box.height() > 300);
    QTRY_VERIFY2(qAbs(box.frameGeometry().center().y() - centre.y()) <= 2,
                 qPrintable(QStringLiteral("box %1..%2, window %3..%4")
                                .arg(box.y()).arg(box.frameGeometry().bottom()).arg(window.y()).arg(window.frameGeometry().bottom())));
    QVERIFY(window.frameGeometry().contains(box.frameGeometry()));
}

// The probe's log, followed to its newest line, must not show its top line cut in half.
void TestMessageBox::logFollowedToItsEndShowsWholeLines()
{
    MessageBox box(MessageBox::Loading, QStringLiteral("Checking"), QStringLiteral("just a moment..."), QString(), {});
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto *detail = box.findChild<QTextEdit *>(QStringLiteral("detail"));
    for (int i = 1; i <= 9; ++i) {
        zemo::ZeTaskLog entry;
        entry.text = i == 3 ? QStringLiteral("Temporarily disable Dravi Security's file protection, a line that wraps.")
                            : QStringLiteral("Step %1 of the probe").arg(i);
        box.add_log_detail(entry);
        QCoreApplication::processEvents();
        const int height = detail->viewport()->height();
        // The line drawn in the viewport's first pixel row. It may start a pixel or two above
        // the view, where the line above it still reaches with its leading and descenders.
        const QRect top = detail->cursorRect(detail->cursorForPosition(QPoint(10, 1)));
        const QRect last = detail->cursorRect(detail->textCursor());
        QVERIFY2(top.top() >= -2, qPrintable(QStringLiteral("line %1: top line at %2").arg(i).arg(top.top())));
        QVERIFY2(last.bottom() < height, qPrintable(QStringLiteral("line %1: last line ends at %2 of %3").arg(i).arg(last.bottom()).arg(height)));
    }
}

void TestMessageBox::outlineIsTheBlueGradientWithoutCompositor()
{
    MessageBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage image = box.grab().toImage();
    const int x = image.width() / 2;
    QCOMPARE(image.pixelColor(x, 0), QColor(QStringLiteral("#9CD3FF")));
    QCOMPARE(image.pixelColor(0, image.height() / 2).blue(), 255);
    QCOMPARE(image.pixelColor(x, 5), QColor(QStringLiteral("#f0f4ff")));
    const QColor bottom = image.pixelColor(x, image.height() - 1);
    QVERIFY2(bottom.red() > 240 && bottom.green() > 245, qPrintable(bottom.name()));
}

void TestMessageBox::leftButtonDragMovesTheBox()
{
    MessageBox box;
    box.set_message(QStringLiteral("Drag me"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.move(100, 100);
    QTRY_COMPARE(box.pos(), QPoint(100, 100));

    auto send = [](QWidget *target, QEvent::Type type, const QPoint &global, Qt::MouseButton button) {
        const QPoint local = target->mapFromGlobal(global);
        QMouseEvent event(type, local, global, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    // The press lands on the message label, which does not take it, so it reaches the box.
    QLabel *label = label_of(box, "message");
    const QPoint start = label->mapToGlobal(QPoint(5, 5));
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(5, 5), start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    send(&box, QEvent::MouseMove, start + QPoint(40, 25), Qt::LeftButton);
    QTRY_COMPARE(box.pos(), QPoint(140, 125));
    send(&box, QEvent::MouseButtonRelease, start + QPoint(40, 25), Qt::LeftButton);
    send(&box, QEvent::MouseMove, start + QPoint(90, 90), Qt::NoButton);
    QVERIFY(timers_due_have_fired(20));
    QCOMPARE(box.pos(), QPoint(140, 125));

    // Only the left button starts a drag.
    send(&box, QEvent::MouseButtonPress, start, Qt::RightButton);
    send(&box, QEvent::MouseMove, start + QPoint(10, 10), Qt::RightButton);
    QVERIFY(timers_due_have_fired(20));
    QCOMPARE(box.pos(), QPoint(140, 125));
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
