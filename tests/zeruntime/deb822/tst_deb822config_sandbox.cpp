#include "deb822/deb822config.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using zemo::Deb822Config;

namespace {

const char control[] = R"(Package: zetest-debconf
Version: 1.0
Architecture: all
Maintainer: Test <test@example.invalid>
Description: asks debconf questions while it is configured
)";

const char templates[] = R"(Template: zetest-debconf/greeting
Type: string
Default: hello
Description: Greeting

Template: zetest-debconf/target
Type: string
Description: Target
)";

const char config_script[] = R"(#!/bin/sh
set -e
. /usr/share/debconf/confmodule
db_input high zetest-debconf/greeting || true
db_input high zetest-debconf/target || true
db_go || true
)";

const char postinst[] = R"(#!/bin/sh
set -e
. /usr/share/debconf/confmodule
if [ "$1" = configure ]; then
    db_get zetest-debconf/greeting; greeting="$RET"
    db_get zetest-debconf/target; target="$RET"
    echo "$greeting $target" > /etc/zetest-debconf.answer
fi
)";

// A package whose postinst does not use debconf itself but runs a helper that does: under
// dpkg-reconfigure the helper starts a second passthrough front end while the first, that of
// dpkg-reconfigure, stays connected and waits for the postinst to end.
const char nested_control[] = R"(Package: zetest-nested
Version: 1.0
Architecture: all
Maintainer: Test <test@example.invalid>
Description: asks debconf questions from a helper of its postinst
)";

const char nested_postinst[] = R"(#!/bin/sh
set -e
/usr/share/zetest-nested/ask "$1"
)";

const char nested_helper[] = R"(#!/bin/sh
set -e
. /usr/share/debconf/confmodule
db_x_loadtemplatefile /usr/share/zetest-nested/templates zetest-nested
db_fset zetest-nested/greeting seen false
db_input high zetest-nested/greeting || true
db_go || true
db_get zetest-nested/greeting
echo "$1 $RET" >> /etc/zetest-nested.answer
)";

const char nested_templates[] = R"(Template: zetest-nested/greeting
Type: string
Default: hello
Description: Greeting
)";

bool write_file(const QString &path, const QByteArray &content, bool executable = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return !executable
            || file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                   | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

struct PackageFile
{
    QString path;
    QByteArray content;
    bool executable;
};

// Builds the package in directory from its files (paths below the package root); the .deb's
// path, or empty when a step failed.
QString build_deb(const QString &directory, const QList<PackageFile> &files)
{
    const QString root = directory + "/pkg";
    for (const PackageFile &file : files) {
        const QString path = root + "/" + file.path;
        if (!QDir().mkpath(QFileInfo(path).path()) || !write_file(path, file.content, file.executable))
            return QString();
    }
    const QString deb = directory + "/package.deb";
    return QProcess::execute("dpkg-deb", {"--root-owner-group", "--build", root, deb}) == 0 ? deb : QString();
}

// Runs the program against the front end as dpkg would; empty when it ended well, else why not.
QByteArray run_with(const Deb822Config &config, const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DEBIAN_FRONTEND", "passthrough");
    environment.insert("DEBCONF_PIPE", config.socket_path());
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Served, a run takes seconds; a script left waiting for a reply would hang it for good.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return program.toUtf8() + " hung waiting for a debconf reply";
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program.toUtf8() + " failed: " + process.readAllStandardError();
    return QByteArray();
}

QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Installs packages with the real dpkg and debconf: only inside the throwaway root.
class TestDeb822ConfigSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dpkgInstallGetsThePresetAnswers();
    void nestedFrontEndUnderDpkgReconfigureIsAnswered();

private:
    QTemporaryDir m_dir;
};

void TestDeb822ConfigSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QSKIP("installs a package: runs only inside the test sandbox");
    QVERIFY(m_dir.isValid());
}

void TestDeb822ConfigSandbox::dpkgInstallGetsThePresetAnswers()
{
    QVERIFY(QDir().mkpath(m_dir.filePath("plain")));
    const QString deb = build_deb(m_dir.filePath("plain"), {{"DEBIAN/control", control, false},
                                                            {"DEBIAN/templates", templates, false},
                                                            {"DEBIAN/config", config_script, true},
                                                            {"DEBIAN/postinst", postinst, true}});
    QVERIFY(!deb.isEmpty());

    Deb822Config config;
    config.set_auto_answer(true);
    config.set_preset_answers({{"zetest-debconf/greeting", "bonjour"}, {"zetest-debconf/target", "monde"}});
    QCOMPARE(run_with(config, "dpkg", {"-i", deb}), QByteArray());
    QCOMPARE(read_file("/etc/zetest-debconf.answer"), QByteArray("bonjour monde\n"));
}

void TestDeb822ConfigSandbox::nestedFrontEndUnderDpkgReconfigureIsAnswered()
{
    QVERIFY(QDir().mkpath(m_dir.filePath("nested")));
    const QString deb = build_deb(m_dir.filePath("nested"), {{"DEBIAN/control", nested_control, false},
                                                             {"DEBIAN/postinst", nested_postinst, true},
                                                             {"usr/share/zetest-nested/ask", nested_helper, true},
                                                             {"usr/share/zetest-nested/templates", nested_templates, false}});
    QVERIFY(!deb.isEmpty());

    Deb822Config config;
    config.set_auto_answer(true);
    config.set_preset_answers({{"zetest-nested/greeting", "bonjour"}});
    QCOMPARE(run_with(config, "dpkg", {"-i", deb}), QByteArray());
    QCOMPARE(run_with(config, "dpkg-reconfigure", {"zetest-nested"}), QByteArray());
    QCOMPARE(read_file("/etc/zetest-nested.answer"), QByteArray("configure bonjour\nconfigure bonjour\n"));
}

QTEST_GUILESS_MAIN(TestDeb822ConfigSandbox)
#include "tst_deb822config_sandbox.moc"
