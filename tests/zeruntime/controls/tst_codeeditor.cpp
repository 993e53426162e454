#include <QtTest>

#include <QAbstractItemView>
#include <QClipboard>
#include <QCompleter>
#include <QMimeData>
#include <QStringListModel>
#include <QTextBlock>

#include "controls/codeeditor.h"
#include "controls/framedtextattribute.h"
#include "controls/linenumberarea.h"
#include "controls/stylesyntaxhighlighter.h"
#include "controls/syntaxstyle.h"

namespace {
// Texts in the tables carry the cursor as "|".
void setTextWithCursor(CodeEditor &editor, const QString &text)
{
    QString plain = text;
    const int cursorAt = plain.indexOf(QLatin1Char('|'));
    plain.remove(cursorAt, 1);
    editor.setPlainText(plain);
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(cursorAt);
    editor.setTextCursor(cursor);
}

QString textWithCursor(const CodeEditor &editor)
{
    return editor.toPlainText().insert(editor.textCursor().position(), QLatin1Char('|'));
}

// Typed keys: "\t" Tab, "\n" Return, "\x01" Backtab (as Shift+Tab arrives), "\x02" Enter,
// "\x03" Control+Tab; every other character is typed as itself.
void type(QWidget *widget, const QString &keys)
{
    for (const QChar key : keys) {
        switch (key.unicode()) {
        case '\t': QTest::keyClick(widget, Qt::Key_Tab); break;
        case '\n': QTest::keyClick(widget, Qt::Key_Return); break;
        case 0x01: QTest::keyClick(widget, Qt::Key_Backtab, Qt::ShiftModifier); break;
        case 0x02: QTest::keyClick(widget, Qt::Key_Enter, Qt::KeypadModifier); break;
        case 0x03: QTest::keyClick(widget, Qt::Key_Tab, Qt::ControlModifier); break;
        default: QTest::keyClick(widget, key.toLatin1()); break;
        }
    }
}

void pressControlSpace(QWidget *widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
    QApplication::sendEvent(widget, &press);
}

SyntaxStyle *lightStyle()
{
    static SyntaxStyle style;
    if (!style.isLoaded()) {
        QFile scheme(QStringLiteral(":/zemo/resource/syntax-style/style-light.xml"));
        if (scheme.open(QIODevice::ReadOnly))
            style.load(QString::fromUtf8(scheme.readAll()));
    }
    return &style;
}
}

class TestCodeEditor : public QObject
{
    Q_OBJECT

private slots:
    void startsWithItsConveniencesOn();
    void typingHelps_data();
    void typingHelps();
    void readOnlyEditorTypesNothingExtra();
    void pasteTakesPlainTextOnly();
    void bracketMatch_data();
    void bracketMatch();
    void currentLineIsHighlightedUnlessReadOnly();
    void styleColoursTheEditor();
    void highlighterFollowsTheEditor();
    void popupKeysAreNotTyped_data();
    void popupKeysAreNotTyped();
    void popupOpensForWordsOfTwoOrMore();
    void controlSpaceOpensThePopupForAnyPrefix();
    void completionReplacesTheWord();
    void focusTakesTheCompleterBack();
    void lineNumberStripWidth_data();
    void lineNumberStripWidth();
    void lineNumbersAreDrawnInTheirColours();
    void occurrencesOfTheSelectionAreFramed();
};

void TestCodeEditor::startsWithItsConveniencesOn()
{
    CodeEditor editor;
    QVERIFY(editor.autoIndentation());
    QVERIFY(editor.autoParentheses());
    QVERIFY(editor.tabReplace());
    QCOMPARE(editor.tabReplaceSize(), 4);
    QCOMPARE(editor.syntaxStyle(), SyntaxStyle::defaultStyle());
    QCOMPARE(editor.completer(), nullptr);
    QVERIFY(editor.font().fixedPitch());
    QCOMPARE(editor.font().pointSize(), 10);
    editor.setTabReplaceSize(2);
    QCOMPARE(editor.tabReplaceSize(), 2);
}

void TestCodeEditor::typingHelps_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("tabReplace");
    QTest::addColumn<bool>("autoIndentation");
    QTest::addColumn<bool>("autoParentheses");
    QTest::addColumn<QString>("after");

    // One tab stop is 10 characters wide in every case (set by the test).
    const QString fourteen(14, QLatin1Char(' '));
    QTest::newRow("tab typed as spaces") << "a|b" << "\t" << true << true << true << "a    |b";
    QTest::newRow("tab kept as tab") << "a|b" << "\t" << false << true << true << "a\t|b";
    QTest::newRow("control+tab goes to the base editor") << "a|b" << "\x03" << true << true << true << "a|b";
    QTest::newRow("return keeps the indentation") << "    if x|" << "\n" << true << true << true << "    if x\n    |";
    QTest::newRow("enter keeps the indentation") << "  x|" << "\x02" << true << true << true << "  x\n  |";
    QTest::newRow("return keeps tabs") << "\t\tx|" << "\n" << false << true << true << "\t\tx\n\t\t|";
    QTest::newRow("return without auto-indentation") << "    x|" << "\n" << true << false << true << "    x\n|";
    QTest::newRow("return between braces, spaces")
        << "    f() {|}" << "\n" << true << true << true << "    f() {\n" + fourteen + "|\n    }";
    QTest::newRow("return between braces, tabs") << "\t{|}" << "\n" << false << true << true << "\t{\n\t\t|\n\t}";
    QTest::newRow("return between braces without auto-indentation") << "{|}" << "\n" << true << false << true << "{\n|}";
    QTest::newRow("backtab removes one replacement") << "      x|" << "\x01" << true << true << true << "  x|";
    QTest::newRow("backtab removes no more than the indentation") << "  x|" << "\x01" << true << true << true << "x|";
    QTest::newRow("backtab never reaches into the text") << "\tx|" << "\x01" << true << true << true << "x|";
    QTest::newRow("backtab on an unindented line") << "a  b|" << "\x01" << true << true << true << "a  b|";
    QTest::newRow("opening bracket closes") << "|" << "(" << true << true << true << "(|)";
    QTest::newRow("closing bracket steps over") << "|" << "(a)" << true << true << true << "(a)|";
    QTest::newRow("closing bracket typed where none is") << "x|" << "]" << true << true << true << "x]|";
    QTest::newRow("braces and square brackets") << "|" << "{[" << true << true << true << "{[|]}";
    QTest::newRow("a quote always comes in two") << "|" << "\"\"" << true << true << true << "\"\"|\"\"";
    QTest::newRow("single quotes") << "|" << "'" << true << true << true << "'|'";
    QTest::newRow("no auto-parentheses") << "|" << "(\"" << true << true << false << "(\"|";
}

void TestCodeEditor::typingHelps()
{
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(bool, tabReplace);
    QFETCH(bool, autoIndentation);
    QFETCH(bool, autoParentheses);
    QFETCH(QString, after);

    CodeEditor editor;
    editor.setTabStopDistance(10 * editor.fontMetrics().averageCharWidth());
    editor.setTabReplace(tabReplace);
    editor.setAutoIndentation(autoIndentation);
    editor.setAutoParentheses(autoParentheses);
    setTextWithCursor(editor, before);
    type(&editor, keys);
    QCOMPARE(textWithCursor(editor), after);
}

void TestCodeEditor::readOnlyEditorTypesNothingExtra()
{
    CodeEditor editor;
    editor.setReadOnly(true);
    for (const QString &keys : {QStringLiteral("("), QStringLiteral("\n"), QStringLiteral("\t"), QStringLiteral("\x01")}) {
        setTextWithCursor(editor, QStringLiteral("    {|}"));
        type(&editor, keys);
        QCOMPARE(editor.toPlainText(), QStringLiteral("    {}"));
    }
}

void TestCodeEditor::pasteTakesPlainTextOnly()
{
    CodeEditor editor;
    auto *data = new QMimeData;
    data->setHtml(QStringLiteral("<b>bold</b> <img src=\"x.png\">"));
    data->setText(QStringLiteral("bold"));
    QGuiApplication::clipboard()->setMimeData(data);
    if (!QGuiApplication::clipboard()->mimeData()->hasHtml())
        QSKIP("this platform keeps no clipboard");
    editor.paste();
    QCOMPARE(editor.toPlainText(), QStringLiteral("bold"));
    QVERIFY(editor.document()->firstBlock().charFormat().fontWeight() != QFont::Bold);
    QVERIFY(!editor.toHtml().contains(QStringLiteral("x.png")));
}

void TestCodeEditor::bracketMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("spans");

    // Start and end of the matching bracket's selection, then of the bracket at the cursor.
    QTest::newRow("opening bracket under the cursor") << "x|(a(b)c)" << QList<int>{7, 8, 1, 2};
    QTest::newRow("closing bracket before the cursor") << "x(a(b)c)|" << QList<int>{1, 2, 7, 8};
    QTest::newRow("nested closing brace") << "{a{b}|c}" << QList<int>{2, 3, 4, 5};
    QTest::newRow("square brackets over lines") << "[\n a\n]|" << QList<int>{0, 1, 5, 6};
    QTest::newRow("closing bracket under the cursor") << "[\n a\n|]" << QList<int>();
    QTest::newRow("first pair in table order wins") << "(a)|[b]" << QList<int>{0, 1, 2, 3};
    QTest::newRow("unmatched") << "x|(a(b)" << QList<int>();
    QTest::newRow("very start of the document") << "|(a)" << QList<int>();
    QTest::newRow("quote under the cursor") << "x|\"a\"" << QList<int>();
    QTest::newRow("no bracket at the cursor") << "(a|b)" << QList<int>();
}

void TestCodeEditor::bracketMatch()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, spans);

    CodeEditor editor;
    editor.setSyntaxStyle(lightStyle());
    setTextWithCursor(editor, text);
    const QList<QTextEdit::ExtraSelection> selections = editor.extraSelections();
    QCOMPARE(selections.size(), 1 + spans.size() / 2);
    QList<int> found;
    for (int i = 1; i < selections.size(); ++i) {
        found << selections.at(i).cursor.selectionStart() << selections.at(i).cursor.selectionEnd();
        QCOMPARE(selections.at(i).format, lightStyle()->getFormat(QStringLiteral("Parentheses")));
    }
    QCOMPARE(found, spans);
}

void TestCodeEditor::currentLineIsHighlightedUnlessReadOnly()
{
    CodeEditor editor;
    editor.setSyntaxStyle(lightStyle());
    setTextWithCursor(editor, QStringLiteral("one\ntw|o\n"));
    QTextCursor selecting = editor.textCursor();
    selecting.setPosition(4, QTextCursor::KeepAnchor);
    editor.setTextCursor(selecting);

    QList<QTextEdit::ExtraSelection> selections = editor.extraSelections();
    QCOMPARE(selections.size(), 1);
    const QTextEdit::ExtraSelection line = selections.first();
    QVERIFY(!line.cursor.hasSelection());
    QCOMPARE(line.cursor.blockNumber(), 1);
    QVERIFY(line.format.property(QTextFormat::FullWidthSelection).toBool());
    QCOMPARE(line.format.background().color(), QColor(0xee, 0xee, 0xee));
    QCOMPARE(line.format.foreground().style(), Qt::NoBrush);

    editor.setReadOnly(true);
    setTextWithCursor(editor, QStringLiteral("(a)|"));
    selections = editor.extraSelections();
    QCOMPARE(selections.size(), 2);
    QCOMPARE(selections.first().cursor.selectionStart(), 0);
}

void TestCodeEditor::styleColoursTheEditor()
{
    CodeEditor editor;
    editor.setSyntaxStyle(lightStyle());
    QCOMPARE(editor.syntaxStyle(), lightStyle());
    QCOMPARE(editor.palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
    QCOMPARE(editor.palette().color(QPalette::Inactive, QPalette::Base), QColor(Qt::white));
    QCOMPARE(editor.palette().color(QPalette::Disabled, QPalette::Highlight), QColor(0x3d, 0xae, 0xe9));

    SyntaxStyle dark;
    QFile scheme(QStringLiteral(":/zemo/resource/syntax-style/style-drak.xml"));
    QVERIFY(scheme.open(QIODevice::ReadOnly));
    QVERIFY(dark.load(QString::fromUtf8(scheme.readAll())));
    editor.setSyntaxStyle(&dark);
    QCOMPARE(editor.palette().color(QPalette::Base), QColor(0x28, 0x2a, 0x36));
    QCOMPARE(editor.extraSelections().first().format.background().color(), QColor(0x38, 0x3b, 0x4c));
}

void TestCodeEditor::highlighterFollowsTheEditor()
{
    CodeEditor editor;
    editor.setPlainText(QStringLiteral("echo done"));
    StyleSyntaxHighlighter first;
    first.setHighlightRules({{QRegularExpression(QStringLiteral("\\becho\\b")), QStringLiteral("Keyword")}});
    editor.setHighlighter(&first);
    QCOMPARE(first.document(), editor.document());
    QCOMPARE(first.syntaxStyle(), SyntaxStyle::defaultStyle());

    editor.setSyntaxStyle(lightStyle());
    QCOMPARE(first.syntaxStyle(), lightStyle());
    const QVector<QTextLayout::FormatRange> formats = editor.document()->firstBlock().layout()->formats();
    QCOMPARE(formats.size(), 1);
    QCOMPARE(formats.first().start, 0);
    QCOMPARE(formats.first().length, 4);
    QCOMPARE(formats.first().format.foreground().color(), QColor(0x80, 0x80, 0x00));

    StyleSyntaxHighlighter second;
    editor.setHighlighter(&second);
    QCOMPARE(first.document(), nullptr);
    QCOMPARE(second.document(), editor.document());
    QCOMPARE(second.syntaxStyle(), lightStyle());
    editor.setHighlighter(nullptr);
    QCOMPARE(second.document(), nullptr);
}

void TestCodeEditor::popupKeysAreNotTyped_data()
{
    QTest::addColumn<int>("key");

    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Backtab") << int(Qt::Key_Backtab);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestCodeEditor::popupKeysAreNotTyped()
{
    QFETCH(int, key);

    CodeEditor editor;
    QStringListModel words({QStringLiteral("echo"), QStringLiteral("export")});
    QCompleter completer(&words);
    editor.setCompleter(&completer);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    setTextWithCursor(editor, QStringLiteral("    |"));
    type(&editor, QStringLiteral("ec"));
    QVERIFY(completer.popup()->isVisible());

    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&editor, &press);
    QCOMPARE(textWithCursor(editor), QStringLiteral("    ec|"));
}

void TestCodeEditor::popupOpensForWordsOfTwoOrMore()
{
    CodeEditor editor;
    QStringListModel words({QStringLiteral("echo"), QStringLiteral("export"), QStringLiteral("exit")});
    QCompleter completer(&words);
    editor.setCompleter(&completer);
    QCOMPARE(completer.widget(), &editor);
    QCOMPARE(completer.completionMode(), QCompleter::PopupCompletion);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    type(&editor, QStringLiteral("e"));
    QVERIFY(!completer.popup()->isVisible());
    type(&editor, QStringLiteral("x"));
    QVERIFY(completer.popup()->isVisible());
    QCOMPARE(completer.completionPrefix(), QStringLiteral("ex"));
    QCOMPARE(completer.popup()->currentIndex().row(), 0);
    QCOMPARE(completer.completionCount(), 2);
    type(&editor, QStringLiteral("."));
    QVERIFY(!completer.popup()->isVisible());
}

void TestCodeEditor::controlSpaceOpensThePopupForAnyPrefix()
{
    CodeEditor editor;
    QStringListModel words({QStringLiteral("echo"), QStringLiteral("export")});
    QCompleter completer(&words);
    editor.setCompleter(&completer);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    pressControlSpace(&editor);
    QVERIFY(completer.popup()->isVisible());
    QCOMPARE(completer.completionCount(), 2);
    QVERIFY(editor.toPlainText().isEmpty());
}

void TestCodeEditor::completionReplacesTheWord()
{
    CodeEditor editor;
    QStringListModel words({QStringLiteral("echo")});
    QCompleter completer(&words);
    editor.setCompleter(&completer);
    setTextWithCursor(editor, QStringLiteral("x; ec|"));
    emit completer.activated(QStringLiteral("echo"));
    QCOMPARE(textWithCursor(editor), QStringLiteral("x; echo|"));

    // A replaced completer no longer writes into the editor, nor does one that serves another widget.
    QCompleter other(&words);
    editor.setCompleter(&other);
    emit completer.activated(QStringLiteral("exit"));
    QCOMPARE(editor.toPlainText(), QStringLiteral("x; echo"));
    QTextEdit elsewhere;
    other.setWidget(&elsewhere);
    editor.insertCompletion(QStringLiteral("exit"));
    QCOMPARE(editor.toPlainText(), QStringLiteral("x; echo"));
}

void TestCodeEditor::focusTakesTheCompleterBack()
{
    CodeEditor editor;
    QCompleter completer(QStringList{QStringLiteral("echo")});
    editor.setCompleter(&completer);
    QTextEdit elsewhere;
    completer.setWidget(&elsewhere);
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(&editor, &focus);
    QCOMPARE(completer.widget(), &editor);
}

void TestCodeEditor::lineNumberStripWidth_data()
{
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("digits");

    QTest::newRow("one line") << 1 << 1;
    QTest::newRow("nine lines") << 9 << 1;
    QTest::newRow("ten lines") << 10 << 2;
    QTest::newRow("a hundred lines") << 100 << 3;
}

void TestCodeEditor::lineNumberStripWidth()
{
    QFETCH(int, blocks);
    QFETCH(int, digits);

    CodeEditor editor;
    editor.resize(300, 200);
    editor.setPlainText(QString(blocks - 1, QLatin1Char('\n')));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const int expected = 13 + digits * editor.fontMetrics().horizontalAdvance(QLatin1Char('9'));
    const LineNumberArea *strip = editor.findChild<LineNumberArea *>();
    QVERIFY(strip);
    QCOMPARE(strip->sizeHint().width(), expected);
    QCOMPARE(strip->geometry(), QRect(editor.contentsRect().topLeft(), QSize(expected, editor.contentsRect().height())));
    QCOMPARE(editor.viewport()->geometry().left(), editor.contentsRect().left() + expected);
}

void TestCodeEditor::lineNumbersAreDrawnInTheirColours()
{
    SyntaxStyle style;
    QVERIFY(style.load(QStringLiteral("<style-scheme>"
                                      "<style name=\"Text\" foreground=\"#000000\" background=\"#ffffff\"/>"
                                      "<style name=\"LineNumber\" foreground=\"#0000ff\" bold=\"true\"/>"
                                      "<style name=\"CurrentLineNumber\" foreground=\"#ff0000\" bold=\"true\"/>"
                                      "</style-scheme>")));
    CodeEditor editor;
    editor.setSyntaxStyle(&style);
    editor.resize(300, 200);
    setTextWithCursor(editor, QStringLiteral("a\nb|\nc"));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QImage image = editor.grab().toImage();

    // Count the reddish and bluish pixels in each text line's band of the strip.
    const QRect viewport = editor.viewport()->geometry();
    auto countIn = [&](int block, bool red) {
        const QRect line = editor.cursorRect(QTextCursor(editor.document()->findBlockByNumber(block)));
        int count = 0;
        for (int y = line.top(); y <= line.bottom(); ++y) {
            for (int x = editor.contentsRect().left(); x < viewport.left(); ++x) {
                const QColor pixel = image.pixelColor(x, y + viewport.top());
                if (red ? pixel.red() > pixel.blue() + 100 : pixel.blue() > pixel.red() + 100)
                    ++count;
            }
        }
        return count;
    };
    QCOMPARE(countIn(0, true), 0);
    QVERIFY(countIn(0, false) > 0);
    QVERIFY(countIn(1, true) > 0);
    QCOMPARE(countIn(1, false), 0);
    QVERIFY(countIn(2, false) > 0);
    QCOMPARE(image.pixelColor(editor.contentsRect().left() + 1, editor.contentsRect().bottom() - 1), QColor(Qt::white));
}

void TestCodeEditor::occurrencesOfTheSelectionAreFramed()
{
    CodeEditor editor;
    editor.setPlainText(QStringLiteral("rm -f x; rm y\nrmdir z"));
    QTextCursor selection = editor.textCursor();
    selection.setPosition(9);
    selection.setPosition(11, QTextCursor::KeepAnchor);
    editor.frameSelectionOccurrences(selection);
    const QChar mark = QChar::ObjectReplacementCharacter;
    QCOMPARE(editor.toPlainText(), QString(mark) + "rm -f x; " + mark + "rm y\n" + mark + "rmdir z");

    QTextCursor object(editor.document());
    object.setPosition(1);
    QCOMPARE(object.charFormat().objectType(), FramedTextAttribute::type);
    QCOMPARE(object.charFormat().property(1).toString(), QStringLiteral("rm"));

    editor.frameSelectionOccurrences(editor.textCursor());
    QCOMPARE(editor.toPlainText().count(mark), 3);
    FramedTextAttribute().clear(editor.textCursor());
    QCOMPARE(editor.toPlainText(), QStringLiteral("rm -f x; rm y\nrmdir z"));
}

QTEST_MAIN(TestCodeEditor)
#include "tst_codeeditor.moc"
