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

} // namespace

class TestDeb822ConfigSandbox : public QObject
{
    Q_OBJECT

private slots:
    void dpkgInstallGetsThePresetAnswers();
};

void TestDeb822ConfigSandbox::dpkgInstallGetsThePresetAnswers()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QSKIP("installs a package: runs only inside the test sandbox");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.filePath("pkg");
    QVERIFY(QDir().mkpath(root + "/DEBIAN"));
    QVERIFY(write_file(root + "/DEBIAN/control", control));
    QVERIFY(write_file(root + "/DEBIAN/templates", templates));
    QVERIFY(write_file(root + "/DEBIAN/config", config_script, true));
    QVERIFY(write_file(root + "/DEBIAN/postinst", postinst, true));
    const QString deb = dir.filePath("zetest-debconf.deb");
    QCOMPARE(QProcess::execute("dpkg-deb", {"--root-owner-group", "--build", root, deb}), 0);

    Deb822Config config;
    config.set_auto_answer(true);
    config.set_preset_answers({{"zetest-debconf/greeting", "bonjour"}, {"zetest-debconf/target", "monde"}});

    QProcess dpkg;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DEBIAN_FRONTEND", "passthrough");
    environment.insert("DEBCONF_PIPE", config.socket_path());
    dpkg.setProcessEnvironment(environment);
    dpkg.start("dpkg", {"-i", deb});
    const bool ended = dpkg.waitForFinished(120000);
    if (!ended)
        dpkg.kill();
    QVERIFY2(ended, "dpkg hung waiting for a debconf reply");
    QVERIFY2(dpkg.exitStatus() == QProcess::NormalExit && dpkg.exitCode() == 0,
             dpkg.readAllStandardError().constData());

    QFile answer("/etc/zetest-debconf.answer");
    QVERIFY(answer.open(QIODevice::ReadOnly));
    QCOMPARE(answer.readAll(), QByteArray("bonjour monde\n"));
}

QTEST_GUILESS_MAIN(TestDeb822ConfigSandbox)
#include "tst_deb822config_sandbox.moc"
