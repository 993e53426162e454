#include "zefaketool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

QString write_fake_tool(const QString &directory, const QString &name, const QString &body)
{
    const QString path = QDir(directory).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    const QByteArray text = "#!/bin/sh\n" + body.toUtf8() + "\n";
    if (file.write(text) != text.size())
        return QString();
    file.close();
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                         | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther))
        return QString();
    return path;
}

void prepend_to_path(const QString &directory)
{
    qputenv("PATH", QFile::encodeName(directory) + ':' + qgetenv("PATH"));
}

void replace_path(const QString &directory)
{
    qputenv("PATH", QFile::encodeName(directory));
}

bool record_reboots(const QString &marker)
{
    QProcess type;
    type.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("type -ap reboot")});
    if (!type.waitForFinished())
        return false;
    const QStringList reboots = QString::fromLocal8Bit(type.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &reboot : reboots) {
        QFile::remove(reboot);
        if (write_fake_tool(QFileInfo(reboot).path(), QStringLiteral("reboot"), "date +%s >> " + marker) != reboot)
            return false;
    }
    return true;
}

QStringList read_lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
