#include "deb822/deb822config.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using zemo::Deb822Config;

namespace {

// A debconf database of the test's own: DEBCONF_SYSTEMRC is set on the command that runs
// the script, so the host's database is never read or written.
const char debconf_conf[] = R"(Config: configdb
Templates: templatedb

Name: configdb
Driver: File
Mode: 600
Filename: %1/config.dat

Name: templatedb
Driver: File
Mode: 600
Filename: %1/templates.dat
)";

const char templates[] = R"(Template: zt/name
Type: string
Default: nobody
Description: Your name

Template: zt/port
Type: string
Description: Port to listen on

Template: zt/secret
Type: password
Description: Database password

Template: zt/mode
Type: select
Choices: fast, slow
Default: fast
Description: Mode

Template: zt/notice
Type: note
Description: Read this
 The service restarts after installation.

Template: zt/progress
Type: text
Description: Working
)";

// Asks one batch of questions the way a maintainer script does and writes what debconf
// handed back into the file named by its first argument.
const char script[] = R"(#!/bin/sh
set -e
. /usr/share/debconf/confmodule
out="$1"
db_capb backup
db_set zt/mode slow
db_input high zt/name || true
db_input high zt/port || true
db_input critical zt/secret || true
db_input high zt/mode || true
db_input high zt/notice || true
db_go
db_progress START 0 2 zt/progress
db_progress STEP 1
db_progress STOP
db_get zt/name; echo "name=$RET" > "$out"
db_get zt/port; echo "port=$RET" >> "$out"
db_get zt/secret; echo "secret=$RET" >> "$out"
db_get zt/mode; echo "mode=$RET" >> "$out"
db_stop
)";

const QString secret = QStringLiteral("s3cr3t-Ünïcode");

QStringList logged;

void keep_message(QtMsgType, const QMessageLogContext &, const QString &text)
{
    logged << text;
}

bool write_file(const QString &path, const QByteArray &content, QFile::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return permissions == QFile::Permissions() || file.setPermissions(permissions);
}

} // namespace

class TestDeb822ConfigDebconf : public QObject
{
    Q_OBJECT

private slots:
    void presetAnswersReachTheScript();
};

void TestDeb822ConfigDebconf::presetAnswersReachTheScript()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(write_file(dir.filePath("debconf.conf"), QString::fromLatin1(debconf_conf).arg(dir.path()).toUtf8()));
    QVERIFY(write_file(dir.filePath("ask.templates"), templates));
    QVERIFY(write_file(dir.filePath("ask.config"), script,
                       QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    Deb822Config config;
    config.set_auto_answer(true);
    config.set_preset_answers({{"zt/name", "alice"}, {"zt/port", "8080"}, {"zt/secret", secret}});

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DEBIAN_FRONTEND", "passthrough");
    environment.insert("DEBCONF_PIPE", config.socket_path());
    environment.insert("DEBCONF_SYSTEMRC", dir.filePath("debconf.conf"));
    environment.insert("LANG", "C.UTF-8");
    environment.insert("LC_ALL", "C.UTF-8");
    environment.remove("DEBCONF_DB_OVERRIDE");
    environment.remove("DEBCONF_DB_FALLBACK");
    process.setProcessEnvironment(environment);

    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keep_message);
    process.start(dir.filePath("ask.config"), {dir.filePath("answers")});
    const bool ended = process.waitForFinished(60000);
    if (!ended)
        process.kill();
    qInstallMessageHandler(previous);

    QVERIFY2(ended, "the script hung waiting for a reply");
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             process.readAllStandardError().constData());
    QFile answers(dir.filePath("answers"));
    QVERIFY(answers.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(answers.readAll()).split('\n', Qt::SkipEmptyParts),
             QStringList({"name=alice", "port=8080", "secret=" + secret, "mode=slow"}));
    for (const QString &text : qAsConst(logged))
        QVERIFY2(!text.contains(secret), "a password answer was logged");
}

QTEST_GUILESS_MAIN(TestDeb822ConfigDebconf)
#include "tst_deb822config_debconf.moc"
