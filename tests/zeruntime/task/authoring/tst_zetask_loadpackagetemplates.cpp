#include "support/zedebfixture.h"
#include "task/authoring/zetask_loadpackagetemplates.h"

#include <QtTest>

using zemo::ZeConfigTemplateData;
using zemo::ZeMetaType;
using zemo::ZeTask_LoadPackageTemplates;

Q_DECLARE_METATYPE(QList<zemo::ZeConfigTemplateData>)

namespace {

struct Outcome
{
    int code = 0;
    QString message;
    QString content;
    QList<ZeConfigTemplateData> templates;
    QStringList info;
};

Outcome load(const QString &path, const std::function<void(ZeTask_LoadPackageTemplates &)> &during = {})
{
    ZeTask_LoadPackageTemplates task(path);
    if (during)
        during(task);
    task.start();
    task.wait();
    Outcome outcome{task.code(), task.message(), task.content(), task.templates(), {}};
    for (const zemo::ZeTaskLog &entry : task.logs()) {
        if (entry.level == ZeMetaType::Info)
            outcome.info << entry.text;
    }
    return outcome;
}

ZeConfigTemplateData entry(const QString &config, ZeMetaType::TemplateType type, const QString &value, const QString &description)
{
    ZeConfigTemplateData data;
    data.config = config;
    data.type = type;
    data.value = value;
    data.description = description;
    return data;
}

const QByteArray main_templates = "\n\nTemplate: pkg/enable\nType: boolean\nDefault: true\nDescription: Enable pkg?\n\n"
                                  "Template: pkg/mode\nType: select\nChoices: fast, safe\nDefault: safe\n"
                                  "Description: Mode of pkg\n";
const QByteArray extra_templates = "Template: extra/name\nType: string\nDescription: Name\n\n\n";

}

class TestZeTaskLoadPackageTemplates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void readsEveryTemplatesFile();
    void endsByCase_data();
    void endsByCase();
    void linkedTemplatesAreNotRead();
    void quitStopsBetweenFiles();
    void parsesDebconfStanzas_data();
    void parsesDebconfStanzas();

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_temp;
};

void TestZeTaskLoadPackageTemplates::initTestCase()
{
    QVERIFY(m_dir.isValid() && m_temp.isValid());
    // The task's private directories go here, so that each test can see they are gone.
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
}

void TestZeTaskLoadPackageTemplates::cleanup()
{
    QCOMPARE(QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestZeTaskLoadPackageTemplates::readsEveryTemplatesFile()
{
    const QString deb = zefixture::build_deb(m_dir.path(), "pkg", {},
                                             {{"templates", main_templates}, {"extra.templates", extra_templates},
                                              {"config", "#!/bin/sh\n"}, {"templates.orig", "Template: no/no\n"}});
    QVERIFY(!deb.isEmpty());
    const Outcome outcome = load(deb);
    QCOMPARE(outcome.code, 0);
    QCOMPARE(outcome.message, QString());
    QCOMPARE(outcome.info.mid(outcome.info.size() - 2), (QStringList{"Task completion.", "Task accomplished."}));

    // The files come in the directory's order, each without its surrounding blank lines.
    QStringList read;
    for (const QString &line : outcome.info) {
        if (line.startsWith("Reading "))
            read << line.mid(8);
    }
    QCOMPARE(QSet<QString>(read.cbegin(), read.cend()), (QSet<QString>{"templates", "extra.templates"}));
    const QMap<QString, QString> texts{{"templates", QString::fromUtf8(main_templates).trimmed()},
                                       {"extra.templates", QString::fromUtf8(extra_templates).trimmed()}};
    QCOMPARE(outcome.content, texts.value(read.at(0)) + '\n' + texts.value(read.at(1)));

    QList<ZeConfigTemplateData> expected{entry("pkg/enable", ZeMetaType::TTT_Boolean, "true", "Enable pkg?"),
                                         entry("pkg/mode", ZeMetaType::TTT_Select, "safe", "Mode of pkg")};
    const ZeConfigTemplateData extra = entry("extra/name", ZeMetaType::TTT_String, QString(), "Name");
    read.at(0) == "templates" ? expected.append(extra) : expected.prepend(extra);
    QCOMPARE(outcome.templates, expected);
}

void TestZeTaskLoadPackageTemplates::endsByCase_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("last_info");

    QFile text(m_dir.filePath("notes.deb"));
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a package\n") > 0);
    text.close();

    QTest::newRow("blank path") << "  " << -1 << "File path is empty." << "Initialize task...";
    QTest::newRow("no such file") << m_dir.filePath("absent.deb") << -2 << "File not found." << "Initialize task...";
    QTest::newRow("not a package") << text.fileName() << -4 << "'dpkg -e' command returned an error."
                                   << "Unpacking package control data.";
    QTest::newRow("no templates") << zefixture::build_deb(m_dir.path(), "plain", {{"usr/bin/tool", "x"}}) << 0 << QString()
                                  << "Task completion.";
}

void TestZeTaskLoadPackageTemplates::endsByCase()
{
    QFETCH(QString, path);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, last_info);
    QVERIFY(!path.isEmpty());
    const Outcome outcome = load(path);
    QCOMPARE(outcome.code, code);
    QCOMPARE(outcome.message, message);
    // The task's own last line, before the outcome line of a success.
    QCOMPARE(outcome.info.at(outcome.info.size() - (code == 0 ? 2 : 1)), last_info);
    QCOMPARE(outcome.content, QString());
    QVERIFY(outcome.templates.isEmpty());
    QVERIFY(code != 0 || outcome.info.contains("Query templates data."));
}

void TestZeTaskLoadPackageTemplates::linkedTemplatesAreNotRead()
{
    const QString secret = m_dir.filePath("secret.templates");
    QFile file(secret);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("Template: root/secret\nType: password\n") > 0);
    file.close();
    const QString deb = zefixture::build_deb(m_dir.path(), "linked", {}, {}, {{"DEBIAN/templates", secret}});
    QVERIFY(!deb.isEmpty());
    const Outcome outcome = load(deb);
    QCOMPARE(outcome.code, 0);
    QCOMPARE(outcome.content, QString());
    QVERIFY(outcome.templates.isEmpty());
}

void TestZeTaskLoadPackageTemplates::quitStopsBetweenFiles()
{
    const QString deb = zefixture::build_deb(m_dir.path(), "two", {},
                                             {{"templates", main_templates}, {"extra.templates", extra_templates}});
    QVERIFY(!deb.isEmpty());
    const Outcome outcome = load(deb, [](ZeTask_LoadPackageTemplates &task) {
        // Direct: the request is made in the task's thread while it reads the first file.
        connect(&task, &zemo::ZeTask::log_changed, &task, [&task](const zemo::ZeTaskLog &entry) {
            if (entry.text.startsWith("Reading "))
                task.quit();
        }, Qt::DirectConnection);
    });
    QCOMPARE(outcome.code, -254);
    QCOMPARE(outcome.message, QStringLiteral("The task has been terminated intentionally."));
    QCOMPARE(outcome.info.filter(QRegularExpression("^Reading ")).size(), 1);
    QCOMPARE(outcome.content, QString());
}

void TestZeTaskLoadPackageTemplates::parsesDebconfStanzas_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<ZeConfigTemplateData>>("entries");

    QTest::newRow("empty") << QString() << QList<ZeConfigTemplateData>();
    QTest::newRow("extended description")
        << "Template: pkg/note\nType: note\nDescription: Read this\n First line\n .\n  indented line\n"
        << QList<ZeConfigTemplateData>{entry("pkg/note", ZeMetaType::TTT_Note, QString(), "Read this\nFirst line\n\n indented line")};
    QTest::newRow("translated fields are not read")
        << "Template: pkg/q\nType: String\nDefault: en\nDefault-de.UTF-8: de\nDescription-de.UTF-8: Frage\nDescription: Question\n"
        << QList<ZeConfigTemplateData>{entry("pkg/q", ZeMetaType::TTT_String, "en", "Question")};
    QTest::newRow("stanza without template name and unknown type")
        << "Type: boolean\nDescription: nameless\n\n \nTemplate: pkg/odd\nType: oddity\n"
        << QList<ZeConfigTemplateData>{entry("pkg/odd", ZeMetaType::TTT_Unknown, QString(), QString())};
    QTest::newRow("field names in any case, blank line of spaces")
        << "template: a/b\ntype: password\n  \ntemplate: a/c\nTYPE: multiselect\nDefault: x, y\n"
        << QList<ZeConfigTemplateData>{entry("a/b", ZeMetaType::TTT_Password, QString(), QString()),
                                       entry("a/c", ZeMetaType::TTT_MultiSelect, "x, y", QString())};
}

void TestZeTaskLoadPackageTemplates::parsesDebconfStanzas()
{
    QFETCH(QString, text);
    QFETCH(QList<ZeConfigTemplateData>, entries);
    QCOMPARE(ZeTask_LoadPackageTemplates::parse_templates(text), entries);
}

QTEST_GUILESS_MAIN(TestZeTaskLoadPackageTemplates)
#include "tst_zetask_loadpackagetemplates.moc"
