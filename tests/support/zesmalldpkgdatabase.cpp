#include "zesmalldpkgdatabase.h"

#include "zesandboxsystem.h"

#include <QDir>
#include <QFile>

namespace {

// Room besides the database itself: the runs of a test fit, the filling takes the rest.
constexpr int spare_megabytes = 32;

}

ZeSmallDpkgDatabase::ZeSmallDpkgDatabase(const QString &work_directory)
    : m_copy(QDir(work_directory).filePath(QStringLiteral("small-dpkg-database")))
{
}

ZeSmallDpkgDatabase::~ZeSmallDpkgDatabase()
{
    const QString database = QString::fromLatin1(directory);
    if (m_moved) {
        QFile::remove(database + QStringLiteral("/zefill"));
        zesandbox::command(QStringLiteral("umount"), {QStringLiteral("--"), database});
        zesandbox::command(QStringLiteral("rsync"), {QStringLiteral("-a"), QStringLiteral("--delete"), QStringLiteral("--"),
                                                     m_copy + QLatin1Char('/'), database + QLatin1Char('/')});
    }
    if (m_mounted)
        zesandbox::command(QStringLiteral("umount"), {QStringLiteral("--"), m_copy});
}

QString ZeSmallDpkgDatabase::set_up()
{
    const QString database = QString::fromLatin1(directory);
    int status = -1;
    const QByteArray usage = zesandbox::standard_output(QStringLiteral("du"), {QStringLiteral("-sm"), QStringLiteral("--"), database}, &status);
    const int megabytes = usage.split('\t').value(0).toInt();
    if (status != 0 || megabytes <= 0 || !QDir().mkpath(m_copy))
        return QStringLiteral("cannot measure %1: %2").arg(database, QString::fromUtf8(usage));
    const auto step = [&status](const QStringList &arguments) {
        const QByteArray output = zesandbox::command(arguments.first(), arguments.mid(1), &status);
        return status == 0 ? QString() : arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") + QString::fromUtf8(output);
    };
    QString failed = step({QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=%1m").arg(megabytes + spare_megabytes), QStringLiteral("zesmalldpkg"), m_copy});
    m_mounted = failed.isEmpty();
    if (failed.isEmpty())
        failed = step({QStringLiteral("cp"), QStringLiteral("-a"), QStringLiteral("--"), database + QStringLiteral("/."), m_copy});
    if (failed.isEmpty())
        failed = step({QStringLiteral("mount"), QStringLiteral("--bind"), QStringLiteral("--"), m_copy, database});
    m_moved = failed.isEmpty();
    return failed;
}
