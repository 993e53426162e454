#include "benchdeb.h"

#include <QFile>
#include <QSet>

#include <archive.h>
#include <archive_entry.h>

namespace {

struct TarEntry
{
    QByteArray path;
    QByteArray data;
    bool directory = false;
};

// An uncompressed tar archive of the entries, "./" before each path.
QByteArray tar_archive(const QList<TarEntry> &entries)
{
    QByteArray buffer(1024 * 1024, '\0');
    size_t used = 0;
    archive *writer = archive_write_new();
    archive_write_set_format_ustar(writer);
    archive_write_set_bytes_in_last_block(writer, 1);
    bool ok = archive_write_open_memory(writer, buffer.data(), size_t(buffer.size()), &used) == ARCHIVE_OK;
    for (const TarEntry &file : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, ("./" + file.path).constData());
        archive_entry_set_filetype(entry, file.directory ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry, file.directory ? 0755 : 0644);
        archive_entry_set_size(entry, file.data.size());
        ok = ok && archive_write_header(writer, entry) == ARCHIVE_OK
            && (file.data.isEmpty() || archive_write_data(writer, file.data.constData(), size_t(file.data.size())) == file.data.size());
        archive_entry_free(entry);
    }
    ok = archive_write_close(writer) == ARCHIVE_OK && ok;
    archive_write_free(writer);
    return ok ? buffer.left(int(used)) : QByteArray();
}

QByteArray ar_member(const QByteArray &name, const QByteArray &data)
{
    const QByteArray header = name.leftJustified(16, ' ') + QByteArray("0").leftJustified(12, ' ')
        + QByteArray("0").leftJustified(6, ' ') + QByteArray("0").leftJustified(6, ' ')
        + QByteArray("100644").leftJustified(8, ' ') + QByteArray::number(data.size()).leftJustified(10, ' ') + "`\n";
    return header + data + (data.size() % 2 ? QByteArray("\n") : QByteArray());
}

}

bool write_deb(const QString &path, const QByteArray &control, const QList<QPair<QByteArray, QByteArray>> &files)
{
    QList<TarEntry> data;
    QSet<QByteArray> directories;
    for (const auto &file : files) {
        for (int slash = file.first.indexOf('/'); slash >= 0; slash = file.first.indexOf('/', slash + 1)) {
            const QByteArray directory = file.first.left(slash + 1);
            if (!directories.contains(directory)) {
                directories.insert(directory);
                data.append({ directory, QByteArray(), true });
            }
        }
        data.append({ file.first, file.second, false });
    }
    const QByteArray controlTar = tar_archive({ { "control", control, false } });
    const QByteArray dataTar = tar_archive(data);
    QFile deb(path);
    return !controlTar.isEmpty() && !dataTar.isEmpty() && deb.open(QIODevice::WriteOnly)
        && deb.write("!<arch>\n" + ar_member("debian-binary", "2.0\n") + ar_member("control.tar", controlTar)
                     + ar_member("data.tar", dataTar))
        > 0;
}
