// Runs the inputs of a fuzz corpus through the fuzz target's entry point once each, as an
// ordinary program: what CI runs where no fuzzer is built. Each argument is a file or a
// directory of files.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char *argv[])
{
    int passed = 0;
    int failed = 0;
    for (int index = 1; index < argc; ++index) {
        const QFileInfo argument(QFile::decodeName(argv[index]));
        QStringList files;
        if (argument.isDir()) {
            for (const QString &name : QDir(argument.filePath()).entryList(QDir::Files, QDir::Name))
                files.append(argument.filePath() + QLatin1Char('/') + name);
        } else {
            files.append(argument.filePath());
        }
        for (const QString &path : files) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                std::printf("FAIL   %s: cannot be read\n", qPrintable(path));
                ++failed;
                continue;
            }
            const QByteArray input = file.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
            std::printf("PASS   %s\n", qPrintable(path));
            ++passed;
        }
    }
    // An empty corpus tests nothing.
    if (passed == 0)
        ++failed;
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
