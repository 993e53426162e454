// Unpacking the archives of a patch: the extractor, which reads them with the patches' own
// reader, against libarchive unpacking the same archives with its own zip reader, as it did
// for these archives before that reader.
//
//     bench_archivereader [--size-mib N] [--runs R] [--dir DIRECTORY]
//
// Writes AES-256 zips as bsdtar writes them (libarchive's zip writer): one of N MiB of
// random bytes stored, as the packages of a patch are, and one of N/4 MiB of text deflated,
// as a configuration tree is. Each is unpacked R times by each contender into a fresh
// directory on the same file system after a warm-up run; the median time is reported.

#include "benchmeasure.h"
#include "archive/zearchiveextractor.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

const QString password = QStringLiteral("bench pass word");

bool write_zip(const QString &path, const char *options, const QList<QPair<QString, QByteArray>> &members)
{
    std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(), archive_write_free);
    if (archive_write_set_format_zip(writer.get()) != ARCHIVE_OK || archive_write_set_options(writer.get(), options) != ARCHIVE_OK
        || archive_write_set_passphrase(writer.get(), password.toUtf8().constData()) != ARCHIVE_OK
        || archive_write_open_filename(writer.get(), QFile::encodeName(path).constData()) != ARCHIVE_OK)
        return false;
    for (const auto &member : members) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
        archive_entry_copy_pathname(entry.get(), member.first.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), member.second.size());
        if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK
            || archive_write_data(writer.get(), member.second.constData(), size_t(member.second.size())) != member.second.size())
            return false;
    }
    return archive_write_close(writer.get()) == ARCHIVE_OK;
}

// libarchive's own unpacking, with the options the extractor gives its writer.
bool libarchive_unpack(const QString &archive_path, const QString &into)
{
    std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(), archive_read_free);
    std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_disk_new(), archive_write_free);
    archive_read_support_format_zip(reader.get());
    archive_read_add_passphrase(reader.get(), password.toUtf8().constData());
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_SYMLINKS
                                                     | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archive_path).constData(), 1 << 20) != ARCHIVE_OK)
        return false;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(into);
    archive_entry *entry = nullptr;
    bool ok = true;
    int status = ARCHIVE_OK;
    while (ok && (status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        ok = archive_write_header(writer.get(), entry) == ARCHIVE_OK;
        const void *block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        while (ok && (status = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK)
            ok = archive_write_data_block(writer.get(), block, size, offset) == ARCHIVE_OK;
        ok = ok && status == ARCHIVE_EOF && archive_write_finish_entry(writer.get()) == ARCHIVE_OK;
    }
    ok = ok && status == ARCHIVE_EOF && archive_write_close(writer.get()) == ARCHIVE_OK;
    QDir::setCurrent(previous);
    return ok;
}

bool extractor_unpack(const QString &archive_path, const QString &into)
{
    zemo::ZeArchiveExtractor extractor;
    extractor.set_archive(archive_path, into);
    extractor.set_password(password);
    const bool ok = extractor.extract() == zemo::ZeArchiveExtractor::NoError;
    if (!ok)
        std::fprintf(stderr, "%s\n", qPrintable(extractor.error_text()));
    return ok;
}

// The median of the runs, each into a fresh directory; negative when a run failed.
double median_seconds(const QString &work, int runs, const std::function<bool(const QString &)> &unpack)
{
    std::vector<double> seconds;
    for (int run = 0; run <= runs; ++run) {
        const QString into = work + QStringLiteral("/out");
        QDir(into).removeRecursively();
        QDir().mkpath(into);
        QElapsedTimer timer;
        timer.start();
        if (!unpack(into))
            return -1;
        // The first run only warms the page cache.
        if (run > 0)
            seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    QDir(work + QStringLiteral("/out")).removeRecursively();
    return median(seconds);
}

}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption size_option("size-mib", "Size of the stored archive in MiB (default 256).", "N", "256");
    const QCommandLineOption runs_option("runs", "Timed runs of each contender (default 5).", "R", "5");
    const QCommandLineOption dir_option("dir", "Where the archives are written and unpacked (default: a temporary directory).",
                                        "directory");
    parser.addOptions({ size_option, runs_option, dir_option });
    parser.process(application);
    const int size_mib = parser.value(size_option).toInt();
    const int runs = parser.value(runs_option).toInt();
    if (size_mib <= 0 || runs <= 0)
        parser.showHelp(1);
    QTemporaryDir temporary(parser.isSet(dir_option) ? parser.value(dir_option) + "/bench-XXXXXX" : QString());
    if (!temporary.isValid()) {
        std::fprintf(stderr, "cannot create the work directory\n");
        return 1;
    }

    // Packages: a few files of random bytes.
    QList<QPair<QString, QByteArray>> packages;
    for (int index = 0; index < 4; ++index) {
        QByteArray data(size_mib * (1 << 20) / 4, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(data.data()), data.size() / 4);
        packages.append({ QStringLiteral("package%1_1.0_all.deb").arg(index), data });
    }
    // A configuration tree: many small text files.
    QList<QPair<QString, QByteArray>> configuration;
    const int text_bytes = size_mib * (1 << 20) / 4;
    for (int index = 0, written = 0; written < text_bytes; ++index) {
        QByteArray text;
        while (text.size() < 16384)
            text += "key" + QByteArray::number(QRandomGenerator::global()->bounded(1000)) + " = some configured value\n";
        written += text.size();
        configuration.append({ QStringLiteral("config/part%1/file%2.conf").arg(index / 100).arg(index), text });
    }
    const struct Case
    {
        const char *name;
        const char *options;
        const QList<QPair<QString, QByteArray>> &members;
        int mib;
    } cases[] = {
        { "packages, stored", "zip:encryption=aes256,zip:compression=store", packages, size_mib },
        { "configuration, deflated", "zip:encryption=aes256,zip:compression=deflate", configuration, size_mib / 4 },
    };
    for (const Case &test : cases) {
        const QString archive = temporary.filePath(QStringLiteral("archive.zedata"));
        if (!write_zip(archive, test.options, test.members)) {
            std::fprintf(stderr, "cannot write the archive\n");
            return 1;
        }
        const double ours = median_seconds(temporary.path(), runs, [&](const QString &into) { return extractor_unpack(archive, into); });
        const double theirs = median_seconds(temporary.path(), runs, [&](const QString &into) { return libarchive_unpack(archive, into); });
        if (ours < 0 || theirs < 0) {
            std::fprintf(stderr, "an unpacking failed\n");
            return 1;
        }
        std::printf("%-24s %4d MiB, %3d members: extractor %.3f s (%.0f MiB/s), libarchive %.3f s (%.0f MiB/s), %.2f times as fast\n",
                    test.name, test.mib, int(test.members.size()), ours, test.mib / ours, theirs, test.mib / theirs, theirs / ours);
    }
    return 0;
}
