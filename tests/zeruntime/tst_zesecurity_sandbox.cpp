#include "zesecurity.h"
#include "zesecuritywindow.h"
#include "support/zefaketool.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <sys/mount.h>
#include <unistd.h>

using zemo::ZeSecurityWindow;

Q_DECLARE_METATYPE(ZeSecurityWindow::Scope)

namespace {

const QString marker_dir = QStringLiteral("/etc/drsec/tmp");
const QString marker = QStringLiteral("/etc/drsec/tmp/nosign");
const QString lock_script = QStringLiteral("/usr/bin/core-file-lock.sh");
const QString signing_tool = QStringLiteral("/usr/bin/dravisigntool");
const QString signing_tool_aside = QStringLiteral("/usr/bin/dravisigntool.zemo");
const QString security_fs = QStringLiteral("/sys/kernel/security");
const QString file_protection = QStringLiteral("/sys/kernel/security/drsec/fpro");

// Every fake tool of the module appends "name <argument>..." to one file, so a test sees the
// calls in their order.
const QString recorder = QStringLiteral("{ printf '%s' \"$(basename \"$0\")\"; for a in \"$@\"; do printf ' <%s>' \"$a\"; done; echo; } >>\"$ZE_FAKE_RECORD\"");

QByteArray file_content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool write_file(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

} // namespace

// Writes the module's files under /etc, /usr/bin and /sys/kernel/security, which exist only in
// the throwaway root; the security file system is a tmpfs mounted in the sandbox's own mount
// namespace.
class TestZeSecuritySandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void noSignMarkerRunsTheLockScriptOnlyWhenPresent_data();
    void noSignMarkerRunsTheLockScriptOnlyWhenPresent();
    void signingToolIsSetAsideAndReturned_data();
    void signingToolIsSetAsideAndReturned();
    void windowOnASystemWithoutTheModuleChangesNothing_data();
    void windowOnASystemWithoutTheModuleChangesNothing();
    void windowIsRestoredAfterAFailureInTheMiddle_data();
    void windowIsRestoredAfterAFailureInTheMiddle();

private:
    void install_module();

    QTemporaryDir m_tools;
    QString m_record;
};

void TestZeSecuritySandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QSKIP("writes system paths: runs only inside tests/sandbox.sh");
    QVERIFY(m_tools.isValid());
    m_record = m_tools.filePath(QStringLiteral("calls"));
    qputenv("ZE_FAKE_RECORD", QFile::encodeName(m_record));
    QVERIFY(!write_fake_tool(m_tools.path(), QStringLiteral("getstatus"),
                             recorder + QStringLiteral("\necho 'Execution control: enabled'")).isEmpty());
    QVERIFY(!write_fake_tool(m_tools.path(), QStringLiteral("setstatus"), recorder).isEmpty());
    QCOMPARE(::mount("zesecurityfs", QFile::encodeName(security_fs).constData(), "tmpfs", 0, "mode=0755"), 0);
}

void TestZeSecuritySandbox::init()
{
    QFile::remove(m_record);
}

void TestZeSecuritySandbox::cleanup()
{
    QDir(QStringLiteral("/etc/drsec")).removeRecursively();
    QDir(security_fs + QStringLiteral("/drsec")).removeRecursively();
    for (const QString &path : { lock_script, signing_tool, signing_tool_aside })
        QFile::remove(path);
    qputenv("PATH", "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin");
}

void TestZeSecuritySandbox::install_module()
{
    QVERIFY(QDir().mkpath(marker_dir));
    QCOMPARE(write_fake_tool(QFileInfo(lock_script).path(), QFileInfo(lock_script).fileName(), recorder), lock_script);
    QVERIFY(write_file(signing_tool, "tool"));
    QVERIFY(QDir().mkpath(QFileInfo(file_protection).path()));
    QVERIFY(write_file(file_protection, "1"));
    prepend_to_path(m_tools.path());
}

void TestZeSecuritySandbox::noSignMarkerRunsTheLockScriptOnlyWhenPresent_data()
{
    QTest::addColumn<bool>("withScript");
    QTest::newRow("with lock script") << true;
    QTest::newRow("without lock script") << false;
}

void TestZeSecuritySandbox::noSignMarkerRunsTheLockScriptOnlyWhenPresent()
{
    QFETCH(bool, withScript);
    install_module();
    if (!withScript)
        QVERIFY(QFile::remove(lock_script));

    zemo::set_nosign_marker(true);
    QVERIFY(QFile::exists(marker));
    zemo::set_nosign_marker(false);
    QVERIFY(!QFile::exists(marker));
    zemo::set_nosign_marker(false);
    QVERIFY(!QFile::exists(marker));

    const QStringList expected = withScript
        ? QStringList { "core-file-lock.sh <remove>", "core-file-lock.sh <append>", "core-file-lock.sh <append>" }
        : QStringList();
    QCOMPARE(read_lines(m_record), expected);
}

void TestZeSecuritySandbox::signingToolIsSetAsideAndReturned_data()
{
    QTest::addColumn<QByteArray>("toolBefore");
    QTest::addColumn<QByteArray>("asideBefore");
    QTest::addColumn<QByteArray>("reinstalled");
    QTest::addColumn<QByteArray>("toolAside");
    QTest::addColumn<QByteArray>("asideAside");
    QTest::addColumn<QByteArray>("toolAfter");
    QTest::addColumn<QByteArray>("asideAfter");
    const QByteArray none("<missing>");
    QTest::newRow("aside and back") << QByteArray("tool") << none << none << none << QByteArray("tool") << QByteArray("tool") << none;
    QTest::newRow("package reinstalled the tool meanwhile")
        << QByteArray("tool") << none << QByteArray("new tool") << none << QByteArray("tool") << QByteArray("new tool") << none;
    QTest::newRow("copy left by an earlier run blocks the set-aside")
        << QByteArray("tool") << QByteArray("old copy") << none << QByteArray("tool") << QByteArray("old copy") << QByteArray("tool") << none;
    QTest::newRow("tool missing") << none << none << none << none << none << none << none;
}

void TestZeSecuritySandbox::signingToolIsSetAsideAndReturned()
{
    QFETCH(QByteArray, toolBefore);
    QFETCH(QByteArray, asideBefore);
    QFETCH(QByteArray, reinstalled);
    QFETCH(QByteArray, toolAside);
    QFETCH(QByteArray, asideAside);
    QFETCH(QByteArray, toolAfter);
    QFETCH(QByteArray, asideAfter);
    if (toolBefore != "<missing>")
        QVERIFY(write_file(signing_tool, toolBefore));
    if (asideBefore != "<missing>")
        QVERIFY(write_file(signing_tool_aside, asideBefore));

    zemo::move_signing_tool(true);
    QCOMPARE(file_content(signing_tool), toolAside);
    QCOMPARE(file_content(signing_tool_aside), asideAside);

    if (reinstalled != "<missing>")
        QVERIFY(write_file(signing_tool, reinstalled));
    zemo::move_signing_tool(false);
    QCOMPARE(file_content(signing_tool), toolAfter);
    QCOMPARE(file_content(signing_tool_aside), asideAfter);
}

void TestZeSecuritySandbox::windowOnASystemWithoutTheModuleChangesNothing_data()
{
    QTest::addColumn<ZeSecurityWindow::Scope>("scope");
    QTest::newRow("backup") << ZeSecurityWindow::SWS_OsBackup;
    QTest::newRow("installation") << ZeSecurityWindow::SWS_Installation;
    QTest::newRow("legacy installation") << ZeSecurityWindow::SWS_LegacyInstallation;
}

// Nothing is touched and nothing is said: the module's tools would talk to the user directly.
void TestZeSecuritySandbox::windowOnASystemWithoutTheModuleChangesNothing()
{
    QFETCH(ZeSecurityWindow::Scope, scope);
    QTemporaryFile said;
    QVERIFY(said.open());
    const int saved_err = ::dup(STDERR_FILENO);
    QVERIFY(saved_err >= 0 && ::dup2(said.handle(), STDERR_FILENO) >= 0);
    {
        ZeSecurityWindow window(scope);
        QVERIFY(!window.exec_control_was_enabled());
        // Nothing was switched: there is nothing for a log to claim either.
        QVERIFY(!window.switched());
    }
    ::dup2(saved_err, STDERR_FILENO);
    ::close(saved_err);
    // The descriptor shared its offset with stderr: read from the start.
    QVERIFY(said.seek(0));
    QCOMPARE(said.readAll(), QByteArray());
    for (const QString &path : { QStringLiteral("/etc/drsec"), signing_tool, signing_tool_aside, lock_script,
                                 QFileInfo(file_protection).path() })
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
}

void TestZeSecuritySandbox::windowIsRestoredAfterAFailureInTheMiddle_data()
{
    QTest::addColumn<ZeSecurityWindow::Scope>("scope");
    QTest::addColumn<bool>("switchesFileProtection");
    QTest::addColumn<QStringList>("openCalls");
    QTest::addColumn<QStringList>("closeCalls");
    QTest::newRow("backup") << ZeSecurityWindow::SWS_OsBackup << true
                            << QStringList { "getstatus", "setstatus <disable>", "core-file-lock.sh <remove>" }
                            << QStringList { "setstatus <enable>", "core-file-lock.sh <append>" };
    QTest::newRow("installation") << ZeSecurityWindow::SWS_Installation << false
                                  << QStringList { "core-file-lock.sh <remove>", "getstatus", "setstatus <disable>" }
                                  << QStringList { "core-file-lock.sh <append>", "setstatus <enable>" };
    QTest::newRow("legacy installation") << ZeSecurityWindow::SWS_LegacyInstallation << false
                                         << QStringList { "core-file-lock.sh <remove>" }
                                         << QStringList { "core-file-lock.sh <append>" };
}

void TestZeSecuritySandbox::windowIsRestoredAfterAFailureInTheMiddle()
{
    QFETCH(ZeSecurityWindow::Scope, scope);
    QFETCH(bool, switchesFileProtection);
    QFETCH(QStringList, openCalls);
    QFETCH(QStringList, closeCalls);
    install_module();

    // Stands for a task whose writes fail halfway and that leaves without closing the window.
    QStringList callsWhileOpen;
    bool markerWhileOpen = false;
    bool toolWhileOpen = true;
    bool switched = false;
    QByteArray protectionWhileOpen;
    const auto failing_writes = [&]() -> bool {
        ZeSecurityWindow window(scope);
        switched = window.switched();
        callsWhileOpen = read_lines(m_record);
        markerWhileOpen = QFile::exists(marker);
        toolWhileOpen = QFile::exists(signing_tool);
        protectionWhileOpen = file_content(file_protection);
        return false; // the writes failed: the window is left without close()
    };
    QVERIFY(!failing_writes());

    QVERIFY(switched);
    QCOMPARE(callsWhileOpen, openCalls);
    QVERIFY(markerWhileOpen);
    QVERIFY(!toolWhileOpen);
    QCOMPARE(protectionWhileOpen, QByteArray(switchesFileProtection ? "0" : "1"));
    QCOMPARE(read_lines(m_record), openCalls + closeCalls);
    QVERIFY(!QFile::exists(marker));
    QCOMPARE(file_content(signing_tool), QByteArray("tool"));
    QVERIFY(!QFile::exists(signing_tool_aside));
    QCOMPARE(file_content(file_protection), QByteArray("1"));
}

QTEST_GUILESS_MAIN(TestZeSecuritySandbox)
#include "tst_zesecurity_sandbox.moc"
