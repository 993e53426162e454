// Writes a small sample patch: two source packages built with dpkg-deb, optionally protected
// by a patch key.
//
//     zemakepatch DIRECTORY [--key KEY]

#include "support/zepatchbuilder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a sample patch into DIRECTORY."));
    parser.addHelpOption();
    const QCommandLineOption key_option(QStringLiteral("key"), QStringLiteral("Protect the patch with this key."), QStringLiteral("key"));
    parser.addOption(key_option);
    parser.addPositionalArgument(QStringLiteral("directory"), QStringLiteral("Where the patch is written."));
    parser.process(application);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(1);

    const QString root = QFileInfo(parser.positionalArguments().first()).absoluteFilePath();
    QDir directory(root);
    // Only an earlier sample is replaced; anything else in the way is left alone.
    if (directory.exists() && !directory.isEmpty()) {
        if (!QFileInfo::exists(root + QStringLiteral("/mimeinfo")) || !directory.removeRecursively()) {
            std::fprintf(stderr, "zemakepatch: %s is not empty and holds no earlier sample patch\n", qPrintable(root));
            return 1;
        }
    }

    QTemporaryDir debs;
    ZePatchBuilder builder;
    builder.project().name = QStringLiteral("Sample security update");
    builder.project().version = QStringLiteral("1.2.0");
    builder.project().whatsnew = QStringLiteral("Updates the hello tools.");
    builder.project().passwd = parser.value(key_option);
    const QStringList packages {
        ZePatchBuilder::make_deb(debs.path(), QStringLiteral("hello-sample"), QStringLiteral("1.2-1"), QStringLiteral("all"),
                                 { QStringLiteral("Source: hello-sample-src") }),
        ZePatchBuilder::make_deb(debs.path(), QStringLiteral("libhello-sample1"), QStringLiteral("1.2-1"), QStringLiteral("all"),
                                 { QStringLiteral("Source: hello-sample-src") }),
        ZePatchBuilder::make_deb(debs.path(), QStringLiteral("tool-sample"), QStringLiteral("0.9"), QStringLiteral("all")),
    };
    QString error;
    for (const QString &package : packages) {
        if (package.isEmpty() || !builder.add_package(package, &error)) {
            std::fprintf(stderr, "zemakepatch: cannot build the sample packages %s\n", qPrintable(error));
            return 1;
        }
    }
    if (!builder.build(root, &error)) {
        std::fprintf(stderr, "zemakepatch: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(root));
    return 0;
}
