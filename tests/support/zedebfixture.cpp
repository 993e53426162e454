#include "zedebfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace zefixture {

namespace {

bool write_file(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

}

QString build_deb(const QString &directory, const QString &name, const QMap<QString, QByteArray> &files,
                  const QMap<QString, QByteArray> &control_files, const QMap<QString, QString> &links, const QString &version)
{
    static const QStringList scripts = {QStringLiteral("preinst"), QStringLiteral("postinst"), QStringLiteral("prerm"),
                                        QStringLiteral("postrm"), QStringLiteral("config")};
    const QString tree = QDir(directory).filePath(name);
    const QByteArray control = "Package: " + name.toUtf8() + "\nVersion: " + version.toUtf8()
                               + "\nArchitecture: all\nMaintainer: Ann <ann@example.org>\nDescription: fixture\n";
    if (!write_file(tree + QStringLiteral("/DEBIAN/control"), control))
        return QString();
    for (auto file = control_files.cbegin(); file != control_files.cend(); ++file) {
        const QString path = tree + QStringLiteral("/DEBIAN/") + file.key();
        const QFile::Permissions executable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        if (!write_file(path, file.value()) || (scripts.contains(file.key()) && !QFile::setPermissions(path, QFile::permissions(path) | executable)))
            return QString();
    }
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        const QString path = tree + QLatin1Char('/') + file.key();
        if (file.key().endsWith(QLatin1Char('/')) ? !QDir().mkpath(path) : !write_file(path, file.value()))
            return QString();
    }
    for (auto link = links.cbegin(); link != links.cend(); ++link) {
        const QString path = tree + QLatin1Char('/') + link.key();
        if (!QDir().mkpath(QFileInfo(path).path()) || !QFile::link(link.value(), path))
            return QString();
    }
    const QString deb = tree + QStringLiteral(".deb");
    QProcess process;
    process.start(QStringLiteral("dpkg-deb"),
                  {QStringLiteral("--nocheck"), QStringLiteral("--root-owner-group"), QStringLiteral("--build"), tree, deb});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return deb;
}

QByteArray gzip(const QByteArray &data)
{
    QProcess process;
    process.start(QStringLiteral("gzip"), {QStringLiteral("-9nc")});
    process.write(data);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return process.readAllStandardOutput();
}

}
