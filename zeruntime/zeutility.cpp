#include "zeutility.h"

#include "files/zetaskrunners.h"
#include "zedefine.h"
#include "zetaskprocess.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDirIterator>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QHash>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace zemo {

namespace {

// A forced removal never reaches these, whatever the caller computed: the root, the
// top-level system directories, and the directories below /usr and /var that hold the
// installed system. Paths below them (a package's own directory) stay removable.
const QSet<QString> &protected_paths()
{
    static const QSet<QString> paths {
        QStringLiteral("/"),
        QStringLiteral("/backup"), QStringLiteral("/data"),
        QStringLiteral("/bin"), QStringLiteral("/boot"), QStringLiteral("/dev"),
        QStringLiteral("/etc"), QStringLiteral("/home"), QStringLiteral("/lib"),
        QStringLiteral("/lib32"), QStringLiteral("/lib64"), QStringLiteral("/libx32"),
        QStringLiteral("/lost+found"), QStringLiteral("/media"), QStringLiteral("/mnt"),
        QStringLiteral("/opt"), QStringLiteral("/proc"), QStringLiteral("/root"),
        QStringLiteral("/run"), QStringLiteral("/sbin"), QStringLiteral("/snap"),
        QStringLiteral("/srv"), QStringLiteral("/sys"), QStringLiteral("/tmp"),
        QStringLiteral("/usr"), QStringLiteral("/var"),
        QStringLiteral("/usr/bin"), QStringLiteral("/usr/games"), QStringLiteral("/usr/include"),
        QStringLiteral("/usr/lib"), QStringLiteral("/usr/lib32"), QStringLiteral("/usr/lib64"),
        QStringLiteral("/usr/libexec"), QStringLiteral("/usr/libx32"), QStringLiteral("/usr/local"),
        QStringLiteral("/usr/sbin"), QStringLiteral("/usr/share"), QStringLiteral("/usr/src"),
        QStringLiteral("/var/backups"), QStringLiteral("/var/cache"), QStringLiteral("/var/lib"),
        QStringLiteral("/var/local"), QStringLiteral("/var/lock"), QStringLiteral("/var/log"),
        QStringLiteral("/var/mail"), QStringLiteral("/var/opt"), QStringLiteral("/var/run"),
        QStringLiteral("/var/spool"), QStringLiteral("/var/tmp"),
    };
    return paths;
}

// Used when the calling process has no PATH of its own to hand down.
const char *const system_search_path = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";

QString output_text(QByteArray bytes)
{
    bytes = bytes.trimmed();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes);
}

QString uname_text(const QString &option)
{
    ZeTaskProcess uname(nullptr);
    if (uname.run(ZeDefine::instance()->uname_program(), { option }, ZeTaskProcess::inherited_environment()) != 0)
        return QString();
    return output_text(uname.standard_output());
}

bool call_file_manager(const QString &method, const QString &path)
{
    const ZeDefine *define = ZeDefine::instance();
    QDBusInterface manager(define->file_manager_service(), define->file_manager_path(),
                           define->file_manager_interface(), QDBusConnection::sessionBus());
    if (!manager.isValid())
        return false;
    const QStringList uris { QUrl::fromLocalFile(path).toDisplayString() };
    const QDBusMessage reply = manager.call(method, uris, QString());
    return reply.type() != QDBusMessage::ErrorMessage;
}

// A mount point as /proc/self/mountinfo writes it: blanks, tabs, line feeds and backslashes
// as three octal digits behind a backslash.
QString decoded_mount_point(const QByteArray &field)
{
    QByteArray path;
    for (int i = 0; i < field.size(); ++i) {
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                path.append(char(code));
                i += 3;
                continue;
            }
        }
        path.append(field.at(i));
    }
    return QFile::decodeName(path);
}

} // namespace

QString uuid_text(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces);
}

QString uuid_hex(const QUuid &uuid)
{
    return uuid.toString(QUuid::Id128);
}

QString working_directory_option_name()
{
    return QStringLiteral("curpath");
}

QString option_value(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    const QStringList values = parser.values(option);
    if (values.isEmpty())
        return QString();
    QString value = values.constLast();
    if (option.names().contains(working_directory_option_name()))
        value.replace(ZeDefine::instance()->colon_separator(), QStringLiteral(" "), Qt::CaseSensitive);
    return value;
}

namespace {

// Kept free on a file system that root fills: a share of it, between these bounds.
constexpr qint64 min_reserved_bytes = qint64(64) << 20;
constexpr qint64 max_reserved_bytes = qint64(1) << 30;
constexpr qint64 min_reserved_inodes = 1024;

}

qint64 spare_bytes_of(const struct statvfs &status)
{
    const qint64 total = qint64(status.f_blocks) * qint64(status.f_frsize);
    return qint64(status.f_bavail) * qint64(status.f_frsize) - qBound(min_reserved_bytes, total / 50, max_reserved_bytes);
}

qint64 spare_inodes_of(const struct statvfs &status)
{
    return status.f_files == 0 ? -1 : qint64(status.f_favail) - qMax(min_reserved_inodes, qint64(status.f_files) / 100);
}

QDir temp_dir()
{
    return QDir(QDir::tempPath());
}

QString private_temp_template(const QString &prefix, const QString &parent)
{
    return (parent.isEmpty() ? temp_dir() : QDir(parent)).filePath(QStringLiteral("%1-%2-XXXXXX").arg(prefix).arg(QCoreApplication::applicationPid()));
}

qint64 private_temp_owner(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^zemo-[a-z0-9-]+-([1-9][0-9]*)-[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

quint64 process_start_time(qint64 pid)
{
    if (pid <= 0)
        return 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The command name may hold blanks and parentheses: the fields start after its last ")".
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
    // A process that has ended but that its parent has not reaped yet (a zombie, or one being
    // reaped) runs no more: its files, locks and sockets are closed already. Where the first
    // process of a container reaps nothing, a killed installer stays a zombie for good.
    constexpr int state_index = 0;
    if (fields.isEmpty() || fields.at(state_index) == "Z" || fields.at(state_index) == "X")
        return 0;
    // The start time is the 22nd field, the 20th after the name.
    constexpr int start_time_index = 19;
    return fields.size() > start_time_index ? fields.at(start_time_index).toULongLong() : 0;
}

QString current_boot_id()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) : QString();
}

QStringList mounts_at_or_below(const QString &directory)
{
    QStringList mounts;
    QFile mountinfo(QStringLiteral("/proc/self/mountinfo"));
    if (!mountinfo.open(QIODevice::ReadOnly))
        return mounts;
    const QList<QByteArray> lines = mountinfo.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        const QString mount_point = decoded_mount_point(fields.at(4));
        if (mount_point == directory || mount_point.startsWith(directory + QLatin1Char('/')))
            mounts << mount_point;
    }
    std::sort(mounts.begin(), mounts.end(), [](const QString &left, const QString &right) { return left.size() > right.size(); });
    return mounts;
}

QString mount_point_of(const QString &path)
{
    QString directory = QDir::cleanPath(path);
    while (!QFileInfo::exists(directory) && directory != QLatin1String("/"))
        directory = QFileInfo(directory).path();
    directory = QFileInfo(directory).canonicalFilePath();
    while (!directory.isEmpty() && directory != QLatin1String("/") && !mounts_at_or_below(directory).contains(directory))
        directory = QFileInfo(directory).path();
    return directory.isEmpty() ? QStringLiteral("/") : directory;
}

namespace {

// Less room than this on a file system a failed program wrote to: it ran out of room there.
constexpr qint64 nearly_full_bytes = qint64(1) << 20;

bool is_nearly_full(const QString &directory)
{
    struct statvfs status {};
    return ::statvfs(QFile::encodeName(directory).constData(), &status) == 0
           && qint64(status.f_bfree) * qint64(status.f_frsize) < nearly_full_bytes;
}

}

bool is_out_of_room(const QString &error)
{
    return error.contains(QLatin1String("No space left on device")) || error.contains(QLatin1String("Disk quota exceeded"));
}

QString full_file_system(const QByteArray &output, const QStringList &directories)
{
    // dpkg, rsync and the coreutils quote the file they could not write, and a quoted path may
    // hold blanks; a path written bare ends at the first blank or quote, before the punctuation
    // that follows it.
    static const QRegularExpression path(QStringLiteral("[\"'`](/[^\"'`]*)[\"'`]|(?:^|[\\s'\"`(])(/[^\\s'\"`]*)"));
    for (const QString &line : QString::fromUtf8(output).split(QLatin1Char('\n'))) {
        if (!is_out_of_room(line))
            continue;
        const QRegularExpressionMatch match = path.match(line);
        if (!match.hasMatch())
            continue;
        if (match.capturedStart(1) >= 0)
            return mount_point_of(match.captured(1));
        return mount_point_of(match.captured(2).remove(QRegularExpression(QStringLiteral("[:),.;]+$"))));
    }
    for (const QString &directory : directories) {
        if (is_nearly_full(directory))
            return mount_point_of(directory);
    }
    return QString();
}

QString dpkg_failure_text(const QByteArray &output, QString *full_directory)
{
    // dpkg writes its database, and the packages' files anywhere below the root.
    const QStringList written{QFileInfo(ZeDefine::instance()->dpkg_status_path()).path(), QStringLiteral("/")};
    const QString full = full_file_system(output, written);
    if (full_directory)
        *full_directory = full;
    const QString failed = QCoreApplication::translate("QObject", "An error occurred in the dpkg program.");
    if (full.isEmpty())
        return failed;
    return failed + QLatin1Char(' ') + QCoreApplication::translate("QObject", "No space left on device in %1.").arg(full);
}

bool is_private_directory(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid()
           && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool sync_to_disk(const QString &path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

bool ensure_private_directory(const QString &path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return is_private_directory(path);
}

bool is_trusted_local_peer(const QLocalSocket &socket)
{
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == 0 || credentials.uid == geteuid();
}

QString processor_architecture()
{
    const QString processor = uname_text(QStringLiteral("-p"));
    if (processor == QLatin1String("unknown"))
        return uname_text(QStringLiteral("-m"));
    return processor;
}

bool command_exists(const QString &name)
{
    const ZeDefine *define = ZeDefine::instance();
    const QString script = define->command_program() + QStringLiteral(" -v -- \"$1\"");
    const QString bash = define->bash_program();
    ZeTaskProcess shell(nullptr);
    return shell.run(bash, { QStringLiteral("-c"), script, bash, name }, ZeTaskProcess::inherited_environment()) == 0;
}

bool is_protected_path(const QString &path)
{
    if (path.isEmpty())
        return true;
    const QFileInfo info(path);
    if (protected_paths().contains(QDir::cleanPath(info.absoluteFilePath())))
        return true;
    // The last component is what rm acts on (a link there is removed, not followed); the
    // components before it are resolved by the kernel, so judge them with links resolved.
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (parent.isEmpty())
        return false;
    return protected_paths().contains(QDir::cleanPath(parent + QLatin1Char('/') + info.fileName()));
}

QProcessEnvironment removal_environment()
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("LANG"), ZeTaskProcess::english_locale());
    const QByteArray path = qgetenv("PATH");
    environment.insert(QStringLiteral("PATH"), path.isEmpty() ? QString::fromLatin1(system_search_path)
                                                              : QString::fromLocal8Bit(path));
    return environment;
}

// The task-bound forms run the very same steps; without a task nothing cuts their waits short.
bool finish_within(QProcess &process, int msecs)
{
    if (process.waitForFinished(msecs) || process.state() == QProcess::NotRunning)
        return true;
    process.kill();
    process.waitForFinished(ZeDefine::instance()->kill_wait_msecs());
    return false;
}

bool force_remove_path(const QString &path)
{
    return force_remove_path_interruptible(path, nullptr);
}

bool force_clear_directory(const QString &directory)
{
    return force_clear_directory_interruptible(directory, nullptr);
}

bool show_items_in_file_manager(const QString &path)
{
    return call_file_manager(ZeDefine::instance()->file_manager_show_items_method(), path);
}

bool show_folders_in_file_manager(const QString &path)
{
    return call_file_manager(ZeDefine::instance()->file_manager_show_folders_method(), path);
}

void apply_drop_shadow(QWidget *widget, const QColor &color)
{
    if (!widget)
        return;
    auto *shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(5);
    shadow->setColor(color);
    shadow->setOffset(0, 0);
    widget->setGraphicsEffect(shadow);
}

QString plain_tooltip(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

bool open_atomic_file(QSaveFile &file, QFileDevice::Permissions allowed)
{
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The mode of the file replaced is read from that file: the temporary file's, once changed
    // to it, may still read as the one it was made with.
    const QFileInfo replaced(file.fileName());
    const QFileDevice::Permissions mode = replaced.exists() ? replaced.permissions() : file.permissions();
    if (!file.setPermissions(mode & allowed)) {
        file.cancelWriting();
        return false;
    }
    return true;
}

bool write_file_atomically(const QString &path, const QByteArray &data, QFileDevice::Permissions allowed)
{
    QSaveFile file(path);
    if (!open_atomic_file(file, allowed))
        return false;
    // QSaveFile syncs the file before it replaces the path, but lets a failure of that pass.
    if (file.write(data) != data.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    // The new name is an entry of the directory the file landed in (a link's target's, when the
    // path was a link): until that directory is synced, a power cut may take the replacement
    // back, or a new file with it, under whatever already counts on it.
    const QString written = QFileInfo(path).canonicalFilePath();
    return !written.isEmpty() && sync_to_disk(QFileInfo(written).path());
}

namespace {

// A key that reads back as itself: not blank, no blanks around it, no line break or "=", and
// no start that would make its line a group header or a comment.
bool is_ini_key(const QString &key)
{
    return !key.isEmpty() && key.trimmed() == key && !key.contains(QLatin1Char('=')) && !key.contains(QLatin1Char('\n'))
           && !key.contains(QLatin1Char('\r')) && !key.startsWith(QLatin1Char('[')) && !key.startsWith(QLatin1Char(';'))
           && !key.startsWith(QLatin1Char('#'));
}

bool is_ini_group_header(const QByteArray &trimmed_line)
{
    return trimmed_line.startsWith('[') && trimmed_line.contains(']');
}

QByteArray ini_group_name(const QByteArray &trimmed_line)
{
    return trimmed_line.mid(1, trimmed_line.indexOf(']') - 1).trimmed();
}

bool is_ascii_hex_digit(ushort c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The value as QSettings writes a text into an INI file, so that the system's readers (QSettings
// in INI format, which reads the file as Latin-1) give it back unchanged: a leading "@" doubled
// (it marks a typed value), backslashes, quotes, line breaks and other control characters
// escaped, every character beyond ASCII as a hex escape (a hex digit right after a hex escape
// would be read into it, so it is escaped too), and the whole in quotes when it holds ";" (a
// comment), "," (a list) or "=", or begins or ends with a blank. A plain value stays as it is.
QByteArray ini_value_text(const QString &value)
{
    static const QHash<ushort, QByteArray> named = {
        {'\a', "\\a"}, {'\b', "\\b"}, {'\f', "\\f"}, {'\n', "\\n"}, {'\r', "\\r"},
        {'\t', "\\t"}, {'\v', "\\v"}, {'"', "\\\""}, {'\\', "\\\\"},
    };
    const QString text = value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value;
    QByteArray written;
    bool quoted = false;
    bool after_hex_escape = false;
    for (const QChar character : text) {
        const ushort c = character.unicode();
        quoted = quoted || c == ';' || c == ',' || c == '=';
        if (after_hex_escape && is_ascii_hex_digit(c)) {
            written += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        after_hex_escape = false;
        if (named.contains(c)) {
            written += named.value(c);
        } else if (c == 0) {
            written += "\\0";
            after_hex_escape = true;
        } else if (c < 0x20 || c >= 0x7F) {
            written += "\\x" + QByteArray::number(c, 16);
            after_hex_escape = true;
        } else {
            written += char(c);
        }
    }
    if (quoted || written.startsWith(' ') || written.endsWith(' '))
        written = '"' + written + '"';
    return written;
}

}

QByteArray ini_text_with_values(const QByteArray &content, const QString &group, const QMap<QString, QString> &values,
                                QStringList *skipped)
{
    QMap<QByteArray, QByteArray> pending;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!is_ini_key(it.key())) {
            if (skipped)
                *skipped << it.key();
            continue;
        }
        pending.insert(it.key().toUtf8(), ini_value_text(it.value()));
    }
    if (pending.isEmpty())
        return content;

    const QByteArray group_name = group.toUtf8();
    QList<QByteArray> lines = content.split('\n');
    // Where the group's last line that is not blank ends; -1 while the group was not seen.
    int group_end = -1;
    bool in_group = false;
    QSet<QByteArray> written;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray trimmed = lines.at(i).trimmed();
        if (is_ini_group_header(trimmed)) {
            in_group = ini_group_name(trimmed) == group_name;
            if (in_group)
                group_end = i + 1;
            continue;
        }
        if (!in_group || trimmed.isEmpty())
            continue;
        group_end = i + 1;
        const int equals = trimmed.indexOf('=');
        if (trimmed.startsWith(';') || trimmed.startsWith('#') || equals < 0)
            continue;
        const QByteArray key = trimmed.left(equals).trimmed();
        const auto value = pending.constFind(key);
        if (value == pending.cend())
            continue;
        const QByteArray line_end = lines.at(i).endsWith('\r') ? QByteArray("\r") : QByteArray();
        lines[i] = key + '=' + value.value() + line_end;
        written.insert(key);
    }

    QList<QByteArray> additions;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        if (!written.contains(it.key()))
            additions << it.key() + '=' + it.value();
    }
    if (group_end >= 0) {
        for (int i = 0; i < additions.size(); ++i)
            lines.insert(group_end + i, additions.at(i));
        return lines.join('\n');
    }
    QByteArray text = content;
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += '\n';
    return text + '[' + group_name + "]\n" + additions.join('\n') + '\n';
}

// Directory contents.

bool directory_has_entries(const QString &path, HiddenEntries hidden)
{
    QDir::Filters filters = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;
    if (hidden == HiddenEntries::Count)
        filters |= QDir::Hidden;
    // The first entry answers: a backup tree may hold millions.
    return QDirIterator(path, filters).hasNext();
}

bool is_bare_file_name(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && bare_file_name(name) == name;
}

QString bare_file_name(const QString &text)
{
    QString name = text;
    for (QChar &c : name) {
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return name;
}

bool is_tree_file(const QString &path)
{
    const QFileInfo info(path);
    return !info.isSymLink() && info.isFile();
}

QStringList sorted_texts(const QSet<QString> &texts)
{
    QStringList list = texts.values();
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace zemo
