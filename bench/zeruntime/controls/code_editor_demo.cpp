// Shows the code editor in the light and the dark scheme side by side, highlighting a shell
// script from the shipped word lists, for a look under Xvfb; run by hand, never installed.
// With "--shot FILE" it saves the whole screen to FILE once the window is up, and quits.
#include <QApplication>
#include <QCompleter>
#include <QFile>
#include <QHBoxLayout>
#include <QScreen>
#include <QTextBlock>
#include <QTimer>

#include "controls/codeeditor.h"
#include "controls/language.h"
#include "controls/stylesyntaxhighlighter.h"
#include "controls/syntaxstyle.h"

namespace {
const char sample[] = "#!/bin/bash\n"
                      "# Keep the old configuration before the new one lands\n"
                      "backup() {\n"
                      "    local target=\"$1\"\n"
                      "    if [ -f \"$target\" ] && [ ! -L \"$target\" ]; then\n"
                      "        cp -a -- \"$target\" \"$target.orig\"\n"
                      "    fi\n"
                      "    return 0\n"
                      "}\n"
                      "\n"
                      "for file in /etc/zemo/*.conf; do\n"
                      "    backup \"$file\" || exit 1\n"
                      "done\n"
                      "dpkg --configure -a\n";

QString resourceText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QList<HighlightRule> scriptRules()
{
    QFile words(QStringLiteral(":/zemo/resource/syntax-style/style-script.xml"));
    words.open(QIODevice::ReadOnly);
    Language language(&words);
    QList<HighlightRule> rules;
    // Operators first: a later rule wins, and "-" must not undo the colour of "-f".
    for (const QString &section : {QStringLiteral("Operator"), QStringLiteral("Keyword"), QStringLiteral("Function")}) {
        for (const QString &word : language.names(section)) {
            // Operators are patterns already; words must stand alone ("-e" but not "file-e").
            const QString pattern = section == QLatin1String("Operator")
                                        ? word
                                        : QStringLiteral("(?<![\\w-])%1(?![\\w-])").arg(QRegularExpression::escape(word));
            rules.append({QRegularExpression(pattern), section});
        }
    }
    rules.append({QRegularExpression(QStringLiteral("\\b[0-9]+\\b")), QStringLiteral("Number")});
    rules.append({QRegularExpression(QStringLiteral("\"[^\"]*\"")), QStringLiteral("String")});
    rules.append({QRegularExpression(QStringLiteral("#.*$")), QStringLiteral("Comment")});
    return rules;
}

CodeEditor *makeEditor(SyntaxStyle *style, StyleSyntaxHighlighter *highlighter, QWidget *parent)
{
    auto *editor = new CodeEditor(parent);
    editor->setSyntaxStyle(style);
    editor->setPlainText(QString::fromLatin1(sample));
    highlighter->setHighlightRules(scriptRules());
    editor->setHighlighter(highlighter);
    // The cursor right after the function's closing brace shows the bracket match.
    QTextCursor cursor(editor->document()->findBlockByNumber(8));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor->setTextCursor(cursor);
    return editor;
}
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    SyntaxStyle light;
    light.load(resourceText(QStringLiteral(":/zemo/resource/syntax-style/style-light.xml")));
    SyntaxStyle dark;
    dark.load(resourceText(QStringLiteral(":/zemo/resource/syntax-style/style-drak.xml")));

    QWidget window;
    window.resize(1100, 420);
    auto *layout = new QHBoxLayout(&window);
    StyleSyntaxHighlighter lightHighlighter;
    StyleSyntaxHighlighter darkHighlighter;
    CodeEditor *left = makeEditor(&light, &lightHighlighter, &window);
    CodeEditor *right = makeEditor(&dark, &darkHighlighter, &window);
    layout->addWidget(left);
    layout->addWidget(right);

    // The occurrences of "target" framed on the dark side.
    QTextCursor word = right->document()->find(QStringLiteral("target"));
    right->frameSelectionOccurrences(word);

    QCompleter completer(QStringList{QStringLiteral("dpkg"), QStringLiteral("done"), QStringLiteral("do")});
    left->setCompleter(&completer);

    window.show();
    const int shot = app.arguments().indexOf(QStringLiteral("--shot"));
    if (shot > 0 && shot + 1 < app.arguments().size()) {
        const QString file = app.arguments().at(shot + 1);
        QTimer::singleShot(800, &app, [&app, file] {
            QGuiApplication::primaryScreen()->grabWindow(0).save(file);
            app.quit();
        });
    }
    return app.exec();
}
