#include "zelegacypatchtree.h"

#include "zepatchbuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

ZeLegacyPatchTree::ZeLegacyPatchTree(const QString &root)
    : m_root(root)
{
    QDir().mkpath(m_root);
}

QString ZeLegacyPatchTree::path(const QString &relative) const
{
    return m_root + QLatin1Char('/') + relative;
}

bool ZeLegacyPatchTree::write(const QString &relative, const QByteArray &content, int mode) const
{
    const QString target = path(relative);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return false;
    file.close();
    return ::chmod(QFile::encodeName(target).constData(), mode_t(mode)) == 0;
}

QString ZeLegacyPatchTree::add_package(const QString &module, const QString &name, const QString &version, const QString &arch,
                                       const QStringList &extra_control) const
{
    return ZePatchBuilder::make_deb(path(module), name, version, arch, extra_control);
}

bool ZeLegacyPatchTree::pack(Packing packing, const QString &tree, const QString &file, QString *error)
{
    QString program;
    QStringList arguments;
    switch (packing) {
    case Squashfs:
        program = QStringLiteral("mksquashfs");
        arguments = QStringList { tree, file, QStringLiteral("-quiet"), QStringLiteral("-noappend"), QStringLiteral("-no-progress") };
        break;
    case PlainSquashfs:
        program = QStringLiteral("mksquashfs");
        arguments = QStringList { tree, file, QStringLiteral("-quiet"), QStringLiteral("-noappend"), QStringLiteral("-no-progress"),
                                  QStringLiteral("-noI"), QStringLiteral("-noD"), QStringLiteral("-noF"), QStringLiteral("-noX"),
                                  QStringLiteral("-all-root"), QStringLiteral("-mkfs-time"), QStringLiteral("0"),
                                  QStringLiteral("-all-time"), QStringLiteral("0") };
        break;
    case Ext4:
        program = QStringLiteral("/usr/sbin/mke2fs");
        arguments = QStringList { QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-t"), QStringLiteral("ext4"), QStringLiteral("-d"), tree,
                      file, QStringLiteral("16M") };
        break;
    case TarGz:
        program = QStringLiteral("tar");
        arguments = QStringList { QStringLiteral("-czf"), file, QStringLiteral("-C"), tree, QStringLiteral(".") };
        break;
    }
    QFile::remove(file);
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError()) + process.errorString();
        return false;
    }
    return true;
}

QString ZeLegacyPatchTree::make_bulky(const QString &directory, Form form, int megabytes)
{
    const ZeLegacyPatchTree tree(QDir(directory).filePath(QStringLiteral("bulky")));
    QFile random(QStringLiteral("/dev/urandom"));
    const QByteArray declaration("Bulky\n1.0\n");
    if (!random.open(QIODevice::ReadOnly) || !tree.write(QStringLiteral("info"), declaration)
        || !tree.write(QStringLiteral("bulky.pprom"), declaration)
        || !tree.write(QStringLiteral("core/payload.bin"), random.read(qint64(megabytes) << 20)))
        return QString();
    if (form == Declaration)
        return tree.path(QStringLiteral("bulky.pprom"));
    const QString file = QDir(directory).filePath(QStringLiteral("bulky.pp"));
    return pack(form == Image ? Squashfs : TarGz, tree.root(), file) ? file : QString();
}
