#include "zesecurity.h"
#include "support/zefaketool.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const char status_script[] = "printf '%b' \"$ZE_FAKE_STATUS\"\nexit \"${ZE_FAKE_CODE:-0}\"";
const char switch_script[] = "{ printf 'setstatus'; for a in \"$@\"; do printf ' <%s>' \"$a\"; done; echo; } >>\"$ZE_FAKE_RECORD\"";

} // namespace

// The module's status tools stand in as scripts first on PATH; they record their argument
// lists in one file so that the order of calls can be checked too.
class TestZeSecurity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void execControlReadsTheFirstLineOfTheStatusTool_data();
    void execControlReadsTheFirstLineOfTheStatusTool();
    void execControlSwitchPassesOneWord();
    void moduleReadsAsOffWithoutItsTools();

private:
    QTemporaryDir m_tools;
    QString m_record;
    QByteArray m_path;
};

void TestZeSecurity::initTestCase()
{
    QVERIFY(m_tools.isValid());
    m_record = m_tools.filePath(QStringLiteral("calls"));
    const QString getstatus = write_fake_tool(m_tools.path(), QStringLiteral("getstatus"), QString::fromLatin1(status_script));
    const QString setstatus = write_fake_tool(m_tools.path(), QStringLiteral("setstatus"), QString::fromLatin1(switch_script));
    QVERIFY(!getstatus.isEmpty() && !setstatus.isEmpty());
    m_path = qgetenv("PATH");
    qputenv("ZE_FAKE_RECORD", QFile::encodeName(m_record));
}

void TestZeSecurity::init()
{
    qputenv("PATH", m_path);
    prepend_to_path(m_tools.path());
    QFile::remove(m_record);
}

void TestZeSecurity::execControlReadsTheFirstLineOfTheStatusTool_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enabled") << "exec control: enabled\\n" << 0 << true;
    QTest::newRow("any letter case, blanks around") << "  Exec Control: ENABLED  \\n\\n" << 0 << true;
    QTest::newRow("more lines after the status") << "EnAbled\\nsigned files: 12\\n" << 0 << true;
    QTest::newRow("disabled") << "exec control: disabled\\n" << 0 << false;
    QTest::newRow("status word on the second line") << "exec control:\\nenabled\\n" << 0 << false;
    QTest::newRow("tool fails") << "exec control: enabled\\n" << 1 << false;
    QTest::newRow("no output") << "" << 0 << false;
}

void TestZeSecurity::execControlReadsTheFirstLineOfTheStatusTool()
{
    QFETCH(QString, output);
    QFETCH(int, code);
    QFETCH(bool, enabled);
    qputenv("ZE_FAKE_STATUS", output.toUtf8());
    qputenv("ZE_FAKE_CODE", QByteArray::number(code));
    QCOMPARE(zemo::is_exec_control_enabled(), enabled);
}

void TestZeSecurity::execControlSwitchPassesOneWord()
{
    zemo::set_exec_control(false);
    zemo::set_exec_control(true);
    QCOMPARE(read_lines(m_record), QStringList({ "setstatus <disable>", "setstatus <enable>" }));
}

void TestZeSecurity::moduleReadsAsOffWithoutItsTools()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    replace_path(empty.path());
    QVERIFY(!zemo::is_exec_control_enabled());
    zemo::set_exec_control(true);
    QVERIFY(!QFile::exists(m_record));
}

QTEST_GUILESS_MAIN(TestZeSecurity)
#include "tst_zesecurity.moc"
