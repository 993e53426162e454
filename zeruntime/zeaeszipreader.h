#ifndef ZEAESZIPREADER_H
#define ZEAESZIPREADER_H

#include "zearchivereader.h"

#include <QByteArray>

#include <memory>

namespace zemo {

// Reads a zip archive whose members carrying data are all encrypted with WinZip's AES (AE-1 or
// AE-2, 128 to 256 bits, stored or deflated, zip64 sizes and offsets where present): the
// archives of patches. It takes the archive only when its central directory says so; any
// other archive is for another reader.
//
// Everything it reads is checked before it counts: every field against the file's size, each
// local header against the central directory, members that share bytes, the password's
// verifier, the size each member announces, and each member's authentication code (and AE-1's
// checksum) before its last block is followed by the member's end.
//
//     std::unique_ptr<ZeAesZipReader> reader = ZeAesZipReader::open(descriptor, size, password);
//     if (!reader)
//         ...   // no zip of AES-encrypted members: read it another way
class ZeAesZipReader : public ZeArchiveReader
{
public:
    // The archive open at the descriptor (read with pread, the offset left alone), of the
    // size given; null when it is no zip of AES-encrypted members or the password is empty.
    static std::unique_ptr<ZeAesZipReader> open(int descriptor, qint64 size, const QByteArray &password);
    ~ZeAesZipReader() override;

    int next_header(archive_entry **entry) override;
    int read_data_block(const void **block, size_t *size, la_int64_t *offset) override;
    QString error_string() const override;

private:
    ZeAesZipReader();
    struct Private;
    std::unique_ptr<Private> d;
};

}

#endif // ZEAESZIPREADER_H
