#include "zepackagefiles.h"

#include "zedefine.h"
#include "zetask.h"
#include "zetaskprocess.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <fnmatch.h>
#include <sys/stat.h>

namespace zemo {

namespace {

// A line of dpkg's listing of a package's files, as tar writes it: mode, owner, size, date,
// time and the name, a link's target behind it.
const QRegularExpression listing_line(QStringLiteral("^(\\S)\\S*\\s+\\S+\\s+(\\d+)\\s+\\S+\\s+\\S+\\s+(.+)$"));
// dpkg reads only the files of its configuration directory named so.
const QRegularExpression config_file_name(QStringLiteral("^[A-Za-z0-9_-]+$"));
const QString dpkg_config_directory = QStringLiteral("/etc/dpkg");

QString listed_path(const QChar kind, QString name)
{
    if (kind == QLatin1Char('l'))
        name = name.section(QStringLiteral(" -> "), 0, 0);
    else if (kind == QLatin1Char('h'))
        name = name.section(QStringLiteral(" link to "), 0, 0);
    if (name.startsWith(QLatin1String("./")))
        name.remove(0, 1);
    return QDir::cleanPath(name);
}

// The path filters of one configuration file, each line "option[=| ]value", the value maybe
// quoted.
void read_filters(const QString &path, QStringList &filters)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    static const QRegularExpression option(QStringLiteral("^(path-exclude|path-include)(?:\\s*=\\s*|\\s+)(.+)$"));
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QRegularExpressionMatch match = option.match(QString::fromUtf8(raw).trimmed());
        if (!match.hasMatch())
            continue;
        QString value = match.captured(2);
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        filters << match.captured(1).mid(5) + QLatin1Char('=') + value;
    }
}

bool is_conffile_of(const QByteArray &conffiles, const QString &path)
{
    for (const QByteArray &raw : conffiles.split('\n')) {
        // A line may carry flags before the path ("remove-on-upgrade /etc/x").
        const QString line = QString::fromUtf8(raw).trimmed();
        const QString listed = line.startsWith(QLatin1Char('/')) ? line : line.section(QLatin1Char(' '), 1);
        if (QDir::cleanPath(listed) == path)
            return true;
    }
    return false;
}

}

QList<ZePackageFiles::Entry> ZePackageFiles::parse_listing(const QString &listing)
{
    QList<Entry> entries;
    for (const QString &line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = listing_line.match(line);
        if (!match.hasMatch())
            continue;
        const QChar kind = match.captured(1).at(0);
        const QString path = listed_path(kind, match.captured(3));
        if (path == QLatin1String("/") || path == QLatin1String("."))
            continue;
        entries << Entry{ kind, path, match.captured(2).toULongLong() };
    }
    return entries;
}

QStringList ZePackageFiles::missing_files(ZeTask *task, const QString &deb, QString *error)
{
    ZeTaskProcess dpkg(task);
    dpkg.set_log_output(false);
    const auto read = [&](const QString &option, QByteArray &output) {
        const int status = dpkg.run(ZeDefine::instance()->dpkg_program(), { option, QStringLiteral("--"), deb },
                                    ZeTaskProcess::english_environment());
        output = dpkg.standard_output();
        if (status == 0)
            return true;
        if (error) {
            *error = QString::fromUtf8(dpkg.standard_error()).trimmed();
            if (error->isEmpty())
                *error = dpkg.error_text();
        }
        return false;
    };
    QByteArray control;
    QByteArray listing;
    if (!read(QStringLiteral("--ctrl-tarfile"), control) || !read(QStringLiteral("--contents"), listing))
        return {};
    const QByteArray conffiles = tar_files(control).value(QStringLiteral("conffiles"));
    const QStringList filters = path_filters(dpkg_config_directory);
    QStringList missing;
    for (const Entry &entry : parse_listing(QString::fromUtf8(listing))) {
        if (entry.kind == QLatin1Char('d') || is_conffile_of(conffiles, entry.path) || is_excluded(filters, entry.path))
            continue;
        struct stat there {};
        // A link counts as there whatever it points to.
        if (::lstat(QFile::encodeName(entry.path).constData(), &there) != 0)
            missing << entry.path;
    }
    missing.sort();
    return missing;
}

bool ZePackageFiles::is_excluded(const QStringList &filters, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    bool excluded = false;
    for (const QString &filter : filters) {
        // dpkg matches with no flags: a '*' spans the slashes too.
        if (::fnmatch(QFile::encodeName(filter.section(QLatin1Char('='), 1)).constData(), name.constData(), 0) == 0)
            excluded = filter.startsWith(QLatin1String("exclude="));
    }
    return excluded;
}

QStringList ZePackageFiles::path_filters(const QString &config_directory)
{
    // The directory's files in the order of their names, then the main file.
    QStringList filters;
    const QDir parts(QDir(config_directory).filePath(QStringLiteral("dpkg.cfg.d")));
    for (const QString &name : parts.entryList(QDir::Files, QDir::Name)) {
        if (config_file_name.match(name).hasMatch())
            read_filters(parts.filePath(name), filters);
    }
    read_filters(QDir(config_directory).filePath(QStringLiteral("dpkg.cfg")), filters);
    return filters;
}

QMap<QString, QByteArray> ZePackageFiles::tar_files(const QByteArray &archive)
{
    constexpr qint64 block = 512;
    QMap<QString, QByteArray> files;
    for (qint64 header = 0; header + block <= archive.size();) {
        const char *entry = archive.constData() + header;
        if (entry[0] == '\0')
            break;
        bool ok = false;
        const qint64 size = QByteArray(entry + 124, 12).replace('\0', "").trimmed().toLongLong(&ok, 8);
        // A size past the archive's end is no size of ours: the walk ends there.
        if (!ok || size < 0 || size > archive.size())
            break;
        const char type = entry[156];
        if (type == '0' || type == '\0')
            files.insert(QDir::cleanPath(QString::fromUtf8(QByteArray(entry, 100).constData())), archive.mid(header + block, size));
        header += block + (size + block - 1) / block * block;
    }
    return files;
}

}
