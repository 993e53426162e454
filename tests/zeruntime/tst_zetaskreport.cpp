#include "support/scriptedtask.h"
#include "zedefine.h"
#include "zetaskreport.h"
#include "zeutility.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using zemo::ZeMetaType;
using zemo::ZeTask;
using zemo::ZeTaskReport;

namespace {

QString read_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Output of a program that must exit 0.
QString run_tool(const QString &program, const QStringList &arguments, const QByteArray &input = QByteArray())
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("FAILED: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The "Basic" paragraph of a finalized report, one element per line.
QStringList basic_lines(const ZeTaskReport &report)
{
    QString markdown;
    report.to_markdown(markdown);
    const QStringList blocks = markdown.split(QStringLiteral("\n\n"));
    const int heading = blocks.indexOf(QStringLiteral("## Basic"));
    return heading < 0 ? QStringList() : blocks.value(heading + 1).split(QLatin1Char('\n'));
}

}

class TestZeTaskReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void freshReportIsEmpty();
    void sectionsKeepCreationOrderForDisplay();
    void removeAndMoveSections();
    void orderedListsAreNumbered();
    void inlineFormatsWrapTheTrimmedText();
    void markdownTable_data();
    void markdownTable();
    void basicSection_data();
    void basicSection();
    void logLineFormat();
    void digestIsSaltedMd5();

    void htmlEscapesOutsideTextButKeepsOwnMarkup();
    void outsideMarkdownIsShownAsText();
    void htmlBreaksEveryLineOutsideCode();
    void htmlIsWellFormedForAParser();
    void markdownExportCarriesItsDigest();
    void htmlExportEndsWithItsDigest();
    void pdfExportIsA4WithOneLinePerEntry();
    void exportIntoUnwritableTargetFails_data();
    void exportIntoUnwritableTargetFails();
    void reportReadsInTheUsersLanguage_data();
    void reportReadsInTheUsersLanguage();

private:
    QSharedPointer<ScriptedTask> m_task;
    QTemporaryDir m_dir;
};

void TestZeTaskReport::initTestCase()
{
    m_task.reset(new ScriptedTask(QStringLiteral("Reported"), [](ScriptedTask &self) {
        self.report_append(QStringLiteral("Modules"), ZeMetaType::MIT_Paragraph,
                           ZeTaskReport::format_text(ZeMetaType::MFT_Underline, QStringLiteral("own markup")) + QStringLiteral(" second part"));
        self.report_append(QStringLiteral("Modules"), ZeMetaType::MIT_Code, QStringLiteral("code line"));
        self.log(ZeMetaType::Info, QStringLiteral("first line of the log"));
        self.log(ZeMetaType::Info, QStringLiteral("<script>alert(1)</script> & more"));
        self.finish(0);
    }));
    m_task->start();
    QVERIFY(m_task->wait(20000));
}

void TestZeTaskReport::freshReportIsEmpty()
{
    ZeTaskReport report;
    QString markdown = QStringLiteral("x");
    QVERIFY(report.to_markdown(markdown));
    QVERIFY(markdown.isEmpty());
}

void TestZeTaskReport::sectionsKeepCreationOrderForDisplay()
{
    ZeTaskReport report;
    report.append_item(QStringLiteral("B"), ZeMetaType::MIT_Paragraph, QStringLiteral("  b text  "));
    report.append_item(QStringLiteral("A"), ZeMetaType::MIT_H3, QStringLiteral("a title"));
    report.append_item(QStringLiteral("B"), ZeMetaType::MIT_UnorderedList, QStringLiteral("item"));
    QString markdown;
    report.to_markdown(markdown);
    QCOMPARE(markdown, QStringLiteral("## B\n\nb text\n\n- item\n\n## A\n\n### a title"));
    QCOMPARE(report.sections(), (QStringList{"A", "B"}));
}

void TestZeTaskReport::removeAndMoveSections()
{
    ZeTaskReport report;
    for (const char *name : {"one", "two", "three"})
        report.append_item(QLatin1String(name), ZeMetaType::MIT_Paragraph, QStringLiteral("x"));
    report.move_section(QStringLiteral("three"), 0);
    report.move_section(QStringLiteral("absent"), 0);
    report.move_section(QStringLiteral("one"), 7);
    report.remove_section(QStringLiteral("two"));
    QString markdown;
    report.to_markdown(markdown);
    QCOMPARE(markdown, QStringLiteral("## three\n\nx\n\n## one\n\nx"));
    QCOMPARE(report.sections(), (QStringList{"one", "three"}));
}

void TestZeTaskReport::orderedListsAreNumbered()
{
    QCOMPARE(ZeTaskReport::format_items(ZeMetaType::MIT_OrderedList, {QStringLiteral(" x "), QStringLiteral("y")}),
             (QStringList{"1. x", "2. y", "\n"}));
    QCOMPARE(ZeTaskReport::format_items(ZeMetaType::MIT_Paragraph, {}), QStringList{"\n"});
    QCOMPARE(ZeTaskReport::format_item(ZeMetaType::MIT_OrderedList, QStringLiteral("z")), QStringLiteral("1. z"));
}

void TestZeTaskReport::inlineFormatsWrapTheTrimmedText()
{
    QCOMPARE(ZeTaskReport::format_text(ZeMetaType::MFT_Bold, QStringLiteral("Task: ")), QStringLiteral(" **Task:** "));
    QCOMPARE(ZeTaskReport::format_text(ZeMetaType::MFT_InlineCode, QStringLiteral("dpkg")), QStringLiteral(" `dpkg` "));
}

void TestZeTaskReport::markdownTable_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("table");
    QTest::newRow("no rows") << QList<QStringList>{} << "";
    QTest::newRow("header only") << QList<QStringList>{{"a", "b"}} << "\n| a | b |\n| ---- | ---- |\n";
    QTest::newRow("rows keep their own width") << QList<QStringList>{{"a", "b"}, {"1", "2"}, {"3"}}
                                               << "\n| a | b |\n| ---- | ---- |\n| 1 | 2 |\n| 3 |\n";
    // A version read from a package may span lines; its cell must not start rows of its own.
    QTest::newRow("line breaks stay in their cell")
        << QList<QStringList>{{"a", "b"}, {ZeTaskReport::escape_text("1.0\n| evil | row |"), "c\r\nd"}, {"e\rf", "g\n\nh"}}
        << "\n| a | b |\n| ---- | ---- |\n| 1\\.0<br>\\| evil \\| row \\| | c<br>d |\n| e<br>f | g<br><br>h |\n";
}

void TestZeTaskReport::markdownTable()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, table);
    QCOMPARE(ZeTaskReport::markdown_table(rows), table);
}

void TestZeTaskReport::basicSection_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("tail");
    QTest::newRow("success") << 0 << "" << QStringList{" **Execution Result:** Success", " **Exit Code:** 0"};
    QTest::newRow("failure") << -3 << "mount <b>failed</b>"
                             << QStringList{" **Execution Result:** Failed", " **Exit Code:** -3", " **Last Error:** mount \\<b\\>failed\\<\\/b\\>"};
}

void TestZeTaskReport::basicSection()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QStringList, tail);
    ScriptedTask task(QStringLiteral("Framed"), [code, message](ScriptedTask &self) { self.finish(code, message); });
    task.start();
    QVERIFY(task.wait(20000));
    const QStringList lines = basic_lines(*task.report());
    QCOMPARE(lines.size(), 4 + tail.size());
    QCOMPARE(lines.at(0), QStringLiteral("**Task:** Framed"));
    QCOMPARE(lines.at(1), QStringLiteral(" **UUID:** ") + zemo::uuid_text(task.uuid()));
    QVERIFY(QRegularExpression(QStringLiteral("^ \\*\\*Start Time:\\*\\* \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$")).match(lines.at(2)).hasMatch());
    QVERIFY(lines.at(3).startsWith(QLatin1String(" **Finish Time:** ")));
    QCOMPARE(lines.mid(4), tail);
    QCOMPARE(task.report()->title(), QStringLiteral("Framed"));
}

void TestZeTaskReport::logLineFormat()
{
    zemo::ZeTaskLog entry;
    entry.time = QDateTime(QDate(2024, 3, 5), QTime(14, 22, 33, 17));
    entry.level = ZeMetaType::Warning;
    entry.progress = 12.5;
    entry.text = QStringLiteral("a <b>");
    QCOMPARE(zemo::format_task_log(entry), QStringLiteral("20240305 14:22:33.017 Warning [12.500%] a \\<b\\>"));
    entry.level = ZeMetaType::Error;
    QCOMPARE(zemo::format_task_log(entry), QStringLiteral("20240305 14:22:33.017 Error [12.500%] a \\<b\\>\n"));
}

void TestZeTaskReport::digestIsSaltedMd5()
{
    const QString text = QStringLiteral("report body ü");
    const QString salt = zemo::ZeDefine::instance()->digest_salt();
    const QString expected = run_tool(QStringLiteral("md5sum"), {}, (salt + text + salt).toUtf8()).section(QLatin1Char(' '), 0, 0);
    QCOMPARE(ZeTaskReport::digest(text), expected);
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(expected).hasMatch());
    QVERIFY(ZeTaskReport::digest(text) != QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()));
    QVERIFY(ZeTaskReport::digest(text) != ZeTaskReport::digest(text + QLatin1Char('.')));
    QVERIFY(ZeTaskReport::digest(QString()).isEmpty());
}

void TestZeTaskReport::htmlEscapesOutsideTextButKeepsOwnMarkup()
{
    QString html;
    QVERIFY(m_task->report()->to_html(html));
    QVERIFY(!html.contains(QLatin1String("<script>")));
    QVERIFY(html.contains(QLatin1String("&lt;script&gt;alert(1)&lt;/script&gt; &amp; more")));
    QVERIFY(html.contains(QLatin1String("<u>own markup</u>")));
    QVERIFY(html.contains(QLatin1String("<strong>Task:</strong>")));
    QVERIFY(html.contains(QLatin1String("<title>Reported</title>")));
    QVERIFY(!html.contains(QLatin1String("$$ZEMO_REPORT")));
}

// Lines of dpkg, of scripts and of the patch reach the report as log entries, the last error and
// the suggestion; none of their markdown may become a link, a heading, a table or code.
void TestZeTaskReport::outsideMarkdownIsShownAsText()
{
    const QStringList lines{QStringLiteral("[x](javascript:alert(1))"), QStringLiteral("**bold** _em_ `code` ~~gone~~"),
                            QStringLiteral("# heading"), QStringLiteral("1. listed"), QStringLiteral("> quoted"),
                            QStringLiteral("see https://example.com/a_b or www.example.com or root@example.com"),
                            QStringLiteral("&lt;b&gt; and <i>raw</i>"), QStringLiteral("ends in a backslash\\")};
    const QString table = QStringLiteral("| a | b |\n|---|---|\n| c | d |\n\n    indented\n```\nfenced");
    // Carriage returns end lines for the renderer too: none of these may indent into code.
    const QStringList returns{QStringLiteral("a\r\r    b"), QStringLiteral("c\r\n\r\n    d"), QStringLiteral("e\n\r    f")};
    ScriptedTask task(QStringLiteral("Outside"), [&](ScriptedTask &self) {
        for (const QString &line : lines)
            self.log(ZeMetaType::Info, line);
        self.log(ZeMetaType::Error, table);
        for (const QString &text : returns)
            self.log(ZeMetaType::Info, text);
        self.finish(-1, QStringLiteral("[m](javascript:alert(2))"), QStringLiteral("run <b>[s](javascript:alert(3))</b>"));
    });
    task.start();
    QVERIFY(task.wait(20000));
    QString html;
    QVERIFY(task.report()->to_html(html));
    const QString body = html.mid(html.indexOf(QLatin1String("<body")));

    for (const char *tag : {"<a ", "<h1", "<ol", "<blockquote", "<em", "<del", "<table", "<pre", "<i>", "<b>"})
        QVERIFY2(!body.contains(QLatin1String(tag)), qPrintable(tag + QStringLiteral(" in ") + body));
    QCOMPARE(body.count(QLatin1String("<code")), 0);
    QCOMPARE(body.count(QLatin1String("<strong>")), 7); // the labels of the report's own "Basic" section
    QVERIFY(body.contains(QLatin1String("<h2>Suggestion</h2>")));
    for (const QString &line : lines + QStringList{QStringLiteral("[m](javascript:alert(2))"), QStringLiteral("run <b>[s](javascript:alert(3))</b>")})
        QVERIFY2(body.contains(line.toHtmlEscaped()), qPrintable(line.toHtmlEscaped() + QStringLiteral(" not in ") + body));
}

void TestZeTaskReport::htmlBreaksEveryLineOutsideCode()
{
    QString html;
    QVERIFY(m_task->report()->to_html(html));
    QVERIFY(QRegularExpression(QStringLiteral("first line of the log<br>\\s*\\d{8} ")).match(html).hasMatch());
    QVERIFY(html.contains(QLatin1String("<code>code line\n</code>")));
}

void TestZeTaskReport::htmlIsWellFormedForAParser()
{
    const QString path = m_dir.filePath(QStringLiteral("parsed.html"));
    QString error;
    QVERIFY2(m_task->report()->export_html(path, error), qPrintable(error));
    const QString text = run_tool(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--xpath"), QStringLiteral("string(//title)"), path});
    QCOMPARE(text.trimmed(), QStringLiteral("Reported"));
    const QString script = run_tool(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--xpath"), QStringLiteral("count(//script)"), path});
    QCOMPARE(script.trimmed(), QStringLiteral("0"));
}

void TestZeTaskReport::markdownExportCarriesItsDigest()
{
    const QString path = m_dir.filePath(QStringLiteral("r.md"));
    QString error;
    QVERIFY2(m_task->report()->export_markdown(path, error), qPrintable(error));
    QString markdown;
    m_task->report()->to_markdown(markdown);
    QCOMPARE(read_file(path), QStringLiteral("---\n") + ZeTaskReport::digest(markdown) + QStringLiteral("\n---\n") + markdown);
}

void TestZeTaskReport::htmlExportEndsWithItsDigest()
{
    const QString path = m_dir.filePath(QStringLiteral("r.html"));
    QString error;
    QVERIFY2(m_task->report()->export_html(path, error), qPrintable(error));
    QString html;
    m_task->report()->to_html(html);
    QCOMPARE(read_file(path), html + QStringLiteral("\n<!-- ") + ZeTaskReport::digest(html) + QStringLiteral(" -->"));
}

void TestZeTaskReport::pdfExportIsA4WithOneLinePerEntry()
{
    const QString path = m_dir.filePath(QStringLiteral("r.pdf"));
    QString error;
    QVERIFY2(m_task->report()->export_pdf(path, error), qPrintable(error));
    QVERIFY(run_tool(QStringLiteral("pdfinfo"), {path}).contains(QRegularExpression(QStringLiteral("Page size:.*\\(A4\\)"))));
    const QString text = run_tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    QVERIFY2(QRegularExpression(QStringLiteral("line of the log *\\n *\\d{8} .*<script>alert\\(1\\)</script> & more")).match(text).hasMatch(),
             qPrintable(text));
}

void TestZeTaskReport::exportIntoUnwritableTargetFails_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("markdown") << ".md" << "File cannot be written: ";
    QTest::newRow("html") << ".html" << "File cannot be written: ";
    QTest::newRow("pdf") << ".pdf" << "An exception occurred on a file write: ";
}

void TestZeTaskReport::exportIntoUnwritableTargetFails()
{
    QFETCH(QString, suffix);
    QFETCH(QString, prefix);
    const ZeTaskReport &report = *m_task->report();
    auto export_to = [&](const QString &path, QString &error) {
        if (suffix == QLatin1String(".md"))
            return report.export_markdown(path, error);
        if (suffix == QLatin1String(".html"))
            return report.export_html(path, error);
        return report.export_pdf(path, error);
    };
    QString error;
    const QString missing_dir = m_dir.filePath(QStringLiteral("missing/r") + suffix);
    QVERIFY(!export_to(missing_dir, error));
    QCOMPARE(error, prefix + missing_dir);

    // A directory of that name exists, but nothing was written into it.
    const QString occupied = m_dir.filePath(QStringLiteral("occupied") + suffix);
    QVERIFY(QDir().mkpath(occupied));
    QVERIFY(!export_to(occupied, error));
    QCOMPARE(error, prefix + occupied);
    QVERIFY(!export_to(QStringLiteral("  "), error));
    QCOMPARE(error, QStringLiteral("File save path is empty."));
}

void TestZeTaskReport::reportReadsInTheUsersLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("error");
    QTest::newRow("zh_CN") << "zh_CN"
                           << QStringList{"## 基本信息", "**任务：**", " **执行结果：** 成功", "## 建议", "## 日志", "任务完成。"}
                           << "文件保存路径为空。";
    QTest::newRow("fr_FR") << "fr_FR"
                           << QStringList{"## Informations de base", "**Tâche :**", " **Résultat de l’exécution :** Succès",
                                          "## Suggestion", "## Journal", "Tâche accomplie\\."}
                           << "Le chemin d’enregistrement du fichier est vide.";
}

// The report's headings, labels and closing log line, and its errors, in the language whose
// translations the program installed.
void TestZeTaskReport::reportReadsInTheUsersLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, texts);
    QFETCH(QString, error);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/zemo/resource/zeruntime_") + locale + QStringLiteral(".qm")));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    ScriptedTask task(QStringLiteral("Translated"), [](ScriptedTask &self) { self.finish(0, QString(), QStringLiteral("reboot")); });
    task.start();
    const bool ended = task.wait(20000);
    QString export_error;
    task.export_report(QStringLiteral("  "), export_error);
    QCoreApplication::removeTranslator(&translator);
    QVERIFY(ended);

    QString markdown;
    QVERIFY(task.report()->to_markdown(markdown));
    for (const QString &text : texts)
        QVERIFY2(markdown.contains(text), qPrintable(text + QStringLiteral(" not in ") + markdown));
    for (const char *english : {"## Basic", "## Log", "Task accomplished", "Execution Result"})
        QVERIFY2(!markdown.contains(QLatin1String(english)), qPrintable(english + QStringLiteral(" in ") + markdown));
    QCOMPARE(export_error, error);
}

QTEST_MAIN(TestZeTaskReport)
#include "tst_zetaskreport.moc"
