#include "zegoneinstaller.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace zegone {

namespace {

const char *const writer_variable = "ZE_TEST_WRITE_GONE_INSTALLER_ENTRY";

}

bool write_entry_of_a_gone_installer(const zemo::ZeInstallJournal::Entry &entry)
{
    QJsonObject values;
    for (auto it = entry.record.values.cbegin(); it != entry.record.values.cend(); ++it)
        values.insert(it.key(), it.value());
    const QJsonObject text{{"id", entry.id},
                           {"stage", int(entry.stage)},
                           {"backup", entry.backup},
                           {"values", values}};
    QProcess writer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(writer_variable), QString::fromUtf8(QJsonDocument(text).toJson(QJsonDocument::Compact)));
    writer.setProcessEnvironment(environment);
    writer.start(QCoreApplication::applicationFilePath(), QStringList());
    return writer.waitForFinished(30000) && writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0;
}

bool is_writer()
{
    return qEnvironmentVariableIsSet(writer_variable);
}

int write_entry(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QJsonObject text = QJsonDocument::fromJson(qgetenv(writer_variable)).object();
    zemo::ZeInstallJournal::Entry entry;
    entry.id = text.value("id").toString();
    entry.stage = zemo::ZeInstallJournal::Stage(text.value("stage").toInt());
    entry.backup = text.value("backup").toString();
    const QJsonObject values = text.value("values").toObject();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        entry.record.values.insert(it.key(), it.value().toString());
    return zemo::ZeInstallJournal().write(entry) ? 0 : 1;
}

}
