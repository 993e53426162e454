#include "xvfbrerun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

namespace {
const char child_marker[] = "ZE_TEST_UNDER_XVFB";
}

bool running_under_xvfb()
{
    return qEnvironmentVariableIsSet(child_marker);
}

bool rerun_under_xvfb(const QString &function, const QProcessEnvironment &extra, bool *passed, QString *output,
                      QString *why)
{
    const QString xvfb_run = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb_run.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        *why = QStringLiteral("xvfb-run or Xvfb is not installed");
        return false;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QString::fromLatin1(child_marker), QStringLiteral("1"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (const QString &key : extra.keys())
        environment.insert(key, extra.value(key));

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(xvfb_run, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 800x600x24"),
                           QCoreApplication::applicationFilePath(), function});
    if (!child.waitForStarted() || !child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        *passed = false;
        *output = QStringLiteral("the child under Xvfb did not run to its end");
        return true;
    }
    *output = QString::fromLocal8Bit(child.readAll());
    *passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    return true;
}
