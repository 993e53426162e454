#include "zeusersmounts.h"

#include "zesamemount.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstddef>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace zemo {

namespace {

// The mount table, read whole: room for far more mounts than a system holds. A child has it
// in memory of its own, the program reads it into memory it takes.
constexpr size_t table_room = size_t(4) << 20;
char child_table[table_room];

struct Table
{
    const char *text = nullptr;
    size_t length = 0;
};
// Each pass detaches one mount; a table that never runs out of them is no system's.
constexpr int most_passes = 4096;
// A way that no longer leads where the table said (a folder renamed on it meanwhile) is taken
// again from a table read afresh, that many times at most.
constexpr int most_misses = 16;

struct Text
{
    const char *begin = nullptr;
    const char *end = nullptr;

    size_t size() const { return size_t(end - begin); }
    bool is(const char *word) const
    {
        const char *at = begin;
        for (; *word && at != end; ++word, ++at) {
            if (*at != *word)
                return false;
        }
        return !*word && at == end;
    }
    bool starts_with(const char *word) const
    {
        const char *at = begin;
        for (; *word && at != end; ++word, ++at) {
            if (*at != *word)
                return false;
        }
        return !*word;
    }
};

// Closes the descriptor and leaves errno as the failure before it set it.
void close_keeping_errno(int fd)
{
    const int error = errno;
    ::close(fd);
    errno = error;
}

bool read_file(const char *path, char *buffer, size_t room, size_t &length)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    length = 0;
    for (;;) {
        if (length == room) {
            ::close(fd);
            errno = EFBIG;
            return false;
        }
        const ssize_t got = ::read(fd, buffer + length, room - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            close_keeping_errno(fd);
            return false;
        }
        if (got == 0)
            break;
        length += size_t(got);
    }
    ::close(fd);
    return true;
}

// A decimal number, or -1.
long number_of(const Text &text)
{
    if (text.size() == 0 || text.size() > 18)
        return -1;
    long value = 0;
    for (const char *at = text.begin; at != text.end; ++at) {
        if (*at < '0' || *at > '9')
            return -1;
        value = value * 10 + (*at - '0');
    }
    return value;
}

// The fields of one line of /proc/self/mountinfo that tell a user's FUSE mount: its id, its
// mount point, and after the "-" that ends the optional fields, the type and the options of
// the file system.
struct Line
{
    long id = -1;
    Text point;
    Text type;
    Text options;

    bool read(const char *begin, const char *end)
    {
        Text fields[64];
        int count = 0;
        const char *at = begin;
        while (at != end && count < 64) {
            const char *stop = at;
            while (stop != end && *stop != ' ')
                ++stop;
            fields[count++] = Text { at, stop };
            at = stop == end ? end : stop + 1;
        }
        int separator = 6;
        while (separator < count && !fields[separator].is("-"))
            ++separator;
        if (separator + 3 >= count)
            return false;
        id = number_of(fields[0]);
        point = fields[4];
        type = fields[separator + 1];
        options = fields[separator + 3];
        return id >= 0;
    }

    // FUSE (fuse, fuseblk, fuse.sshfs ...) whose server is not root, or not known.
    bool is_users() const
    {
        if (!type.is("fuse") && !type.is("fuseblk") && !type.starts_with("fuse."))
            return false;
        const char *at = options.begin;
        while (at != options.end) {
            const char *stop = at;
            while (stop != options.end && *stop != ',')
                ++stop;
            const Text option { at, stop };
            if (option.starts_with("user_id="))
                return number_of(Text { at + 8, stop }) != 0;
            at = stop == options.end ? stop : stop + 1;
        }
        return true;
    }
};

// Calls found with each line of the table, in its order, until it returns true.
template<typename Found>
bool each_line(const Table &table, Found found)
{
    const char *at = table.text;
    const char *end = table.text + table.length;
    while (at != end) {
        const char *stop = at;
        while (stop != end && *stop != '\n')
            ++stop;
        Line line;
        if (line.read(at, stop) && found(line))
            return true;
        at = stop == end ? end : stop + 1;
    }
    return false;
}

// Whether a field of the table holds a character written as three octal digits behind a
// backslash there (blanks, tabs, line feeds and backslashes).
bool is_escape(const char *at, const char *end)
{
    const auto octal = [](char digit) { return digit >= '0' && digit <= '7'; };
    return *at == '\\' && end - at > 3 && octal(at[1]) && octal(at[2]) && octal(at[3]);
}

// The next name of a mount point as the table writes it, from at on, into name: false when the
// point has no name left, or one longer than a name may be (errno ENAMETOOLONG).
bool next_name(const char *&at, const char *end, char *name, size_t room)
{
    while (at != end && *at == '/')
        ++at;
    if (at == end)
        return false;
    size_t length = 0;
    for (; at != end && *at != '/'; ++at) {
        char c = *at;
        if (is_escape(at, end)) {
            c = char(((at[1] - '0') << 6) | ((at[2] - '0') << 3) | (at[3] - '0'));
            at += 3;
        }
        if (length + 1 >= room) {
            errno = ENAMETOOLONG;
            return false;
        }
        name[length++] = c;
    }
    name[length] = '\0';
    return true;
}

// "/proc/self/fd/N" and the like.
void descriptor_path(char *buffer, const char *prefix, int fd)
{
    size_t length = 0;
    for (; *prefix; ++prefix)
        buffer[length++] = *prefix;
    char digits[16];
    int count = 0;
    do {
        digits[count++] = char('0' + fd % 10);
        fd /= 10;
    } while (fd > 0);
    while (count > 0)
        buffer[length++] = digits[--count];
    buffer[length] = '\0';
}

// The id of the mount the descriptor lies on, from what the kernel keeps of the descriptor
// itself: nothing is asked of the file system.
long mount_id_of(int fd)
{
    char path[48];
    descriptor_path(path, "/proc/self/fdinfo/", fd);
    char info[4096];
    size_t length = 0;
    if (!read_file(path, info, sizeof(info), length))
        return -1;
    const char key[] = "mnt_id:";
    for (size_t at = 0; at + sizeof(key) - 1 <= length; ++at) {
        if ((at > 0 && info[at - 1] != '\n') || !Text { info + at, info + at + sizeof(key) - 1 }.is(key))
            continue;
        size_t begin = at + sizeof(key) - 1;
        while (begin < length && (info[begin] == ' ' || info[begin] == '\t'))
            ++begin;
        size_t end = begin;
        while (end < length && info[end] != '\n')
            ++end;
        return number_of(Text { info + begin, info + end });
    }
    return -1;
}

bool is_users_mount_id(const Table &table, long id)
{
    return id >= 0 && each_line(table, [id](const Line &line) { return line.id == id && line.is_users(); });
}

// Reaches the first user's mount point the table lists from /, one name after the other,
// and detaches the first user's mount met on the way: the one listed, or one laid over it or
// over a folder above it. Whatever the way leads through is nobody's but root's, so reaching it
// asks no user's server anything; a link on the way (a user renaming their folders meanwhile)
// fails it, and so does a way that no longer meets a user's mount.
bool detach_first(const Table &table)
{
    Text point;
    each_line(table, [&point](const Line &line) {
        point = line.point;
        return line.is_users();
    });
    int at = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    const char *next = point.begin;
    char name[256];
    while (at >= 0) {
        errno = 0;
        if (!next_name(next, point.end, name, sizeof(name))) {
            errno = errno == ENAMETOOLONG ? ENAMETOOLONG : ESTALE;
            close_keeping_errno(at);
            return false;
        }
        const int entry = ::openat(at, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
        close_keeping_errno(at);
        at = entry;
        if (at < 0)
            return false;
        // Unknown, the mount is not entered: the step fails rather than ask it anything.
        const long id = mount_id_of(at);
        if (id < 0) {
            ::close(at);
            errno = EIO;
            return false;
        }
        if (!is_users_mount_id(table, id))
            continue;
        char link[48];
        descriptor_path(link, "/proc/self/fd/", at);
        const bool detached = ::umount2(link, MNT_DETACH) == 0;
        close_keeping_errno(at);
        return detached;
    }
    return false;
}

// The mount table into memory the program takes, as large as the table is.
bool read_program_table(std::string &text)
{
    const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char block[65536];
    ssize_t got;
    while ((got = ::read(fd, block, sizeof(block))) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0)
            text.append(block, size_t(got));
    }
    close_keeping_errno(fd);
    return got == 0;
}

bool has_users_mount(const Table &table)
{
    return each_line(table, [](const Line &line) { return line.is_users(); });
}

}

bool ZeUsersMounts::detach_in_own_namespace()
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    int misses = 0;
    for (int pass = 0; pass < most_passes; ++pass) {
        Table table { child_table, 0 };
        if (!read_file("/proc/self/mountinfo", child_table, table_room, table.length))
            return false;
        if (!has_users_mount(table))
            return true;
        if (detach_first(table))
            continue;
        if ((errno != ENOENT && errno != ESTALE) || ++misses > most_misses)
            return false;
    }
    errno = ELOOP;
    return false;
}

ZeUsersMounts::Server ZeUsersMounts::server_of(int fd)
{
    std::string text;
    const long id = mount_id_of(fd);
    if (id < 0 || !read_program_table(text))
        return Server::Unknown;
    const Table table { text.data(), text.size() };
    bool listed = false;
    const bool users = each_line(table, [&](const Line &line) {
        listed = listed || line.id == id;
        return line.id == id && line.is_users();
    });
    return users ? Server::User : listed ? Server::System : Server::Unknown;
}

int ZeUsersMounts::open_entry(int directory, const char *name)
{
    int entry = ZeSameMount::open_entry(directory, name, O_PATH);
    if (entry < 0 && errno == EXDEV) {
        // A mount's top: entering it asks its file system nothing, and it is asked nothing
        // afterwards unless nobody but root serves it.
        entry = ::openat(directory, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
        const Server server = entry >= 0 ? server_of(entry) : Server::System;
        if (server != Server::System) {
            ::close(entry);
            errno = server == Server::User ? EREMOTE : EIO;
            return -1;
        }
    }
    return entry;
}

ZeUsersMounts::Server ZeUsersMounts::server_above(const QString &path)
{
    std::string text;
    if (!read_program_table(text))
        return Server::Unknown;
    const Table table { text.data(), text.size() };
    // The path as the table writes paths, compared without decoding the table's.
    QByteArray written;
    for (const char c : QFile::encodeName(QDir::cleanPath(path))) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
            written += '\\' + QByteArray::number(int(uchar(c)), 8).rightJustified(3, '0');
        else
            written += c;
    }
    const bool users = each_line(table, [&written](const Line &line) {
        if (!line.is_users())
            return false;
        const QByteArray top(line.point.begin, int(line.point.size()));
        return written == top || written.startsWith(top.endsWith('/') ? top : top + '/');
    });
    return users ? Server::User : Server::System;
}

bool ZeUsersMounts::status_of(const QString &path, struct stat &status)
{
    const QByteArray name = QFile::encodeName(QDir::cleanPath(path));
    if (!name.startsWith('/')) {
        errno = EINVAL;
        return false;
    }
    int at = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (const QByteArray &component : name.split('/')) {
        if (at < 0)
            return false;
        if (component.isEmpty())
            continue;
        const int next = open_entry(at, component.constData());
        close_keeping_errno(at);
        at = next;
    }
    if (at < 0)
        return false;
    const bool read = ::fstat(at, &status) == 0;
    close_keeping_errno(at);
    return read;
}

}
