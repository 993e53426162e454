// Loading a large native patch: how fast its archives are hashed compared with md5sum over the
// same files, and how much memory the loading process needs at its peak.
//
//     bench_loadpatch [--size-mib N] [--archives K] [--dir DIRECTORY]
//
// Writes a patch of K archives holding N MiB in total (random bytes: the loader only hashes
// them), reads them once so both contenders start from a warm page cache, then times
// `md5sum` over the archives and `zepilex --nogui --info` on the patch (run as root), and
// reports the loader's throughput as a share of md5sum's and the loader's peak resident size.

#include "benchmeasure.h"
#include "support/zepatchbuilder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption size_option("size-mib", "Total size of the archives in MiB (default 1024).", "N", "1024");
    const QCommandLineOption count_option("archives", "Number of archives (default 8).", "K", "8");
    const QCommandLineOption dir_option("dir", "Where the patch is written (default: a temporary directory).", "directory");
    parser.addOptions({ size_option, count_option, dir_option });
    parser.process(application);
    const qint64 total_mib = parser.value(size_option).toLongLong();
    const int archives = parser.value(count_option).toInt();
    if (total_mib <= 0 || archives <= 0)
        parser.showHelp(1);

    QTemporaryDir temporary(parser.isSet(dir_option) ? parser.value(dir_option) + "/bench-XXXXXX" : QString());
    if (!temporary.isValid()) {
        std::fprintf(stderr, "cannot create the patch directory\n");
        return 1;
    }
    const QString root = temporary.filePath("patch");
    QDir().mkpath(root + "/mimedata");

    ZePatchBuilder builder;
    QStringList files;
    const qint64 block_size = 1 << 20;
    QByteArray block(int(block_size), Qt::Uninitialized);
    for (int i = 0; i < archives; ++i) {
        const QString source = QStringLiteral("source%1").arg(i, 3, 10, QLatin1Char('0'));
        zemo::ZePackageData package;
        package.name = package.source = source;
        package.filename = source + "_1.0_all.deb";
        package.md5sum = QString::fromLatin1(QCryptographicHash::hash(source.toLatin1(), QCryptographicHash::Md5).toHex().toUpper());
        builder.add_package_record(package);
        QFile archive(root + "/mimedata/" + source + ".zedata");
        if (!archive.open(QIODevice::WriteOnly))
            return 1;
        const qint64 blocks = total_mib / archives + (i < total_mib % archives ? 1 : 0);
        for (qint64 b = 0; b < blocks; ++b) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(block.data()), int(block_size / 4));
            if (archive.write(block) != block_size)
                return 1;
        }
        files.append(archive.fileName());
    }
    QString error;
    if (!builder.write_mimeinfo(root, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    // Warm the page cache for both contenders alike.
    run_measured(QStringList { "cat" } + files);

    const ProcessMeasure md5sum = run_measured(QStringList { "md5sum" } + files);
    const QString info = temporary.filePath("info.txt");
    const ProcessMeasure loader = run_measured({ ZEPILEX_BINARY, "--nogui", "--info", root }, info);
    if (!md5sum.ok || !loader.ok) {
        std::fprintf(stderr, "a run failed (md5sum %d, zepilex %d)\n", md5sum.ok, loader.ok);
        return 1;
    }
    // A digest that did not match would still have read everything, but is no result.
    QFile info_file(info);
    if (!info_file.open(QIODevice::ReadOnly) || !info_file.readAll().contains("\nEncrypted: no\n")) {
        std::fprintf(stderr, "the patch did not open unlocked\n");
        return 1;
    }
    const double mib = double(total_mib);
    std::printf("archives:         %d files, %lld MiB\n", archives, total_mib);
    std::printf("md5sum:           %.3f s, %.1f MiB/s\n", md5sum.seconds, mib / md5sum.seconds);
    std::printf("zepilex --info:   %.3f s, %.1f MiB/s\n", loader.seconds, mib / loader.seconds);
    std::printf("relative speed:   %.1f %% of md5sum (goal: at least 80 %%)\n", 100.0 * md5sum.seconds / loader.seconds);
    std::printf("loader peak RSS:  %.1f MiB (goal: under 64 MiB)\n", loader.peak_mib);
    return 0;
}
