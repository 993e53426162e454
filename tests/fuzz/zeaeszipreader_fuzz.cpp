// libFuzzer's entry point for the reader of patches' archives: each input is an archive, read
// with a fixed password from its first member to its end or to the first refusal. Whatever
// the input, the reader must neither crash nor allocate past its bounds.
#include "archive/zeaeszipreader.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

// The password the corpus's sound archives were written with.
static const QByteArray fuzz_password("fuzz pass word");

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int descriptor = memfd_create("zeaeszipreader-fuzz", MFD_CLOEXEC);
    if (descriptor < 0)
        return 0;
    size_t written = 0;
    while (written < size) {
        const ssize_t got = ::write(descriptor, data + written, size - written);
        if (got <= 0)
            break;
        written += size_t(got);
    }
    zemo::ZeAesZipReader::Refusal refusal = zemo::ZeAesZipReader::NotRefused;
    QString why;
    std::unique_ptr<zemo::ZeAesZipReader> reader = zemo::ZeAesZipReader::open(descriptor, qint64(written), fuzz_password, refusal, why);
    archive_entry *entry = nullptr;
    while (reader && reader->next_header(&entry) == ARCHIVE_OK) {
        const void *block = nullptr;
        size_t length = 0;
        la_int64_t offset = 0;
        while (reader->read_data_block(&block, &length, &offset) == ARCHIVE_OK) {
        }
    }
    ::close(descriptor);
    return 0;
}
