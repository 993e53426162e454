#include "support/zeloadtestpatch.h"
#include "model/zepatch.h"
#include "support/zepatchbuilder.h"
#include "task/check/zetask_checkenablingcontroller.h"
#include "zetaskprocess.h"

#include <QElapsedTimer>
#include <QtTest>

using zemo::ZeMetaType;
using zemo::ZePatch;
using zemo::ZeTask_CheckEnablingController;

namespace {

const QString refusal = QStringLiteral("This update does not apply to the current operating system.");
const QString empty_script = QStringLiteral("Enabling controller script is empty and does not need to be executed.");

struct Outcome
{
    int code = 0;
    QString message;
    QString suggestion;
    QStringList info;
};

// This machine may lack the English locale the scripts are given; bash then says so first.
QString without_locale_warnings(const QString &text)
{
    QStringList lines = text.split('\n');
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const QString &line) { return line.contains("setlocale: "); }),
                lines.end());
    return lines.join('\n');
}

Outcome check(const QSharedPointer<ZePatch> &patch, const std::function<void(ZeTask_CheckEnablingController &)> &during = {})
{
    ZeTask_CheckEnablingController task(patch);
    if (during)
        during(task);
    task.start();
    task.wait();
    Outcome outcome { task.code(), task.message(), without_locale_warnings(task.suggestion()), {} };
    for (const zemo::ZeTaskLog &entry : task.logs()) {
        if (entry.level == ZeMetaType::Info)
            outcome.info << entry.text;
    }
    return outcome;
}

}

class TestZeTaskCheckEnablingController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void scriptDecides_data();
    void scriptDecides();
    void scriptRunsAsBashInAPrivateDirectoryWithTheDebconfFrontEnd();
    void lockedPatchIsRefusedFirst();
    void legacyPatchRunsItsAutomatchFile_data();
    void legacyPatchRunsItsAutomatchFile();
    void quitKillsTheScript();

private:
    // Loaded without a key: a patch built with one stays locked.
    QSharedPointer<ZePatch> native_patch(const QString &script, const QString &key = QString());

    QTemporaryDir m_dir;
    QString m_deb;
    int m_count = 0;
};

void TestZeTaskCheckEnablingController::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_deb = ZePatchBuilder::make_deb(m_dir.filePath("debs"), "hello", "1.0", "all");
    QVERIFY(!m_deb.isEmpty());
}

QSharedPointer<ZePatch> TestZeTaskCheckEnablingController::native_patch(const QString &script, const QString &key)
{
    ZePatchBuilder builder;
    builder.project().name = "enabling";
    builder.project().passwd = key;
    builder.project().script_enabling_controller = script;
    builder.add_package(m_deb);
    const QString root = m_dir.filePath(QString::number(++m_count));
    if (!builder.build(root))
        return {};
    return load_test_patch(root);
}

void TestZeTaskCheckEnablingController::scriptDecides_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("suggestion");
    QTest::addColumn<QString>("logged");

    QTest::newRow("no script") << QString() << 0 << QString() << QString() << empty_script;
    QTest::newRow("white space only") << " \n\t\n" << 0 << QString() << QString() << empty_script;
    QTest::newRow("exit 0") << "echo fits here\nexit 0" << 0 << QString() << QString() << "Passed the Enable Controller Check task.";
    QTest::newRow("one line and exit 2") << "echo 'Not for this release'\nexit 2" << 2 << refusal << "Not for this release"
                                         << "Not for this release";
    QTest::newRow("standard error is part of the suggestion")
        << "echo first\necho second >&2\nexit 3" << 3 << refusal << "first\nsecond" << "second";
    QTest::newRow("output up to a NUL byte") << "printf 'kept\\0dropped'\nexit 1" << 1 << refusal << "kept" << "kept";
    QTest::newRow("exit 255") << "exit 255" << 255 << refusal << QString() << QString();
    QTest::newRow("interpreter line has no effect") << "#!/bin/false\n[ -n \"$BASH_VERSION\" ]" << 0 << QString() << QString()
                                                    << QString();
}

void TestZeTaskCheckEnablingController::scriptDecides()
{
    QFETCH(QString, script);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, suggestion);
    QFETCH(QString, logged);
    const QSharedPointer<ZePatch> patch = native_patch(script);
    QVERIFY(patch && patch->unlocked());
    const Outcome outcome = check(patch);
    QCOMPARE(outcome.code, code);
    QCOMPARE(outcome.message, message);
    QCOMPARE(outcome.suggestion, suggestion);
    if (!logged.isEmpty())
        QVERIFY2(outcome.info.contains(logged), qPrintable(outcome.info.join('|')));
}

void TestZeTaskCheckEnablingController::scriptRunsAsBashInAPrivateDirectoryWithTheDebconfFrontEnd()
{
    const QString record = m_dir.filePath("record");
    const QSharedPointer<ZePatch> patch = native_patch(QStringLiteral(R"SH(
        echo "$0" > '%1'
        [ "$(stat -c '%a %U' "$(dirname "$0")")" = "700 $(id -un)" ] || exit 10
        [ "$PWD" = "$(cd '%2' && pwd -P)" ] || [ "$PWD" = '%2' ] || exit 11
        [ "$DEBIAN_FRONTEND" = passthrough ] && [ -S "$DEBCONF_PIPE" ] || exit 12
        [ "$LC_ALL" = '%3' ] && [ -n "$PATH" ] || exit 13
        exit 0)SH").arg(record, m_dir.filePath(QString::number(m_count + 1)), zemo::ZeTaskProcess::english_locale()));
    QVERIFY(patch);
    const Outcome outcome = check(patch);
    QCOMPARE(outcome.code, 0);
    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString script = QString::fromUtf8(file.readAll()).trimmed();
    QVERIFY(!script.startsWith(patch->root_directory()));
    QVERIFY2(!QFileInfo::exists(QFileInfo(script).path()), "the private directory outlived the task");
}

void TestZeTaskCheckEnablingController::lockedPatchIsRefusedFirst()
{
    const QSharedPointer<ZePatch> patch = native_patch("exit 0", "the key");
    QVERIFY(patch);
    QVERIFY(!patch->unlocked());
    const Outcome outcome = check(patch);
    QCOMPARE(outcome.code, -2);
    QCOMPARE(outcome.message, QString("Encrypted patch metadata"));
    QCOMPARE(check(QSharedPointer<ZePatch>()).code, -1);
}

void TestZeTaskCheckEnablingController::legacyPatchRunsItsAutomatchFile_data()
{
    QTest::addColumn<QVariant>("automatch");
    QTest::addColumn<bool>("root_exists");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("suggestion");
    QTest::newRow("no automatch file") << QVariant() << true << 0 << QString();
    QTest::newRow("automatch refuses") << QVariant("echo wrong edition\nexit 4") << true << 4 << "wrong edition";
    QTest::newRow("automatch passes") << QVariant("test -f automatch") << true << 0 << QString();
    // Run in place, byte for byte: a Latin-1 byte stays itself, and $0 leads to its neighbours.
    QTest::newRow("automatch runs in place with its own bytes")
        << QVariant(QByteArray("[ \"$0\" = \"$PWD/automatch\" ] || exit 6\n"
                               "test \"$(printf 'caf\\351')\" = 'caf\xe9' || exit 5\n"))
        << true << 0 << QString();
    QTest::newRow("patch tree gone") << QVariant() << false << -3
                                     << "Please close the program and open it again to try again, if the problem persists "
                                        "contact a technician.";
}

void TestZeTaskCheckEnablingController::legacyPatchRunsItsAutomatchFile()
{
    QFETCH(QVariant, automatch);
    QFETCH(bool, root_exists);
    QFETCH(int, code);
    QFETCH(QString, suggestion);
    const QString root = m_dir.filePath(QStringLiteral("legacy-%1").arg(++m_count));
    if (root_exists)
        QVERIFY(QDir().mkpath(root));
    if (automatch.isValid()) {
        QFile file(root + "/automatch");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(automatch.toByteArray());
    }
    QSharedPointer<ZePatch> patch(new ZePatch);
    patch->set_legacy_format(true);
    patch->set_root_directory(root);
    patch->data().unlocked = true;
    const Outcome outcome = check(patch);
    QCOMPARE(outcome.code, code);
    QCOMPARE(outcome.suggestion, suggestion);
}

void TestZeTaskCheckEnablingController::quitKillsTheScript()
{
    const QSharedPointer<ZePatch> patch = native_patch("echo sleeping\nsleep 60\nexit 0");
    QVERIFY(patch);
    QElapsedTimer timer;
    timer.start();
    const Outcome outcome = check(patch, [](ZeTask_CheckEnablingController &task) {
        QObject::connect(&task, &zemo::ZeTask::log_changed, &task, [&task](const zemo::ZeTaskLog &entry) {
            if (entry.text == QLatin1String("sleeping"))
                task.quit();
        }, Qt::DirectConnection);
    });
    QCOMPARE(outcome.code, -254);
    QCOMPARE(outcome.message, QString("The task has been terminated intentionally."));
    QVERIFY(timer.elapsed() < 30000);
}

QTEST_GUILESS_MAIN(TestZeTaskCheckEnablingController)
#include "tst_zetask_checkenablingcontroller.moc"
