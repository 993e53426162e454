#ifndef ZEAESZIPREADER_H
#define ZEAESZIPREADER_H

#include "zearchivereader.h"

#include <QByteArray>

#include <memory>

namespace zemo {

// Reads the archives of patches: zips whose members carrying data are all encrypted with
// WinZip's AES (AE-1 or AE-2, 128 to 256 bits, stored or deflated, zip64 sizes and offsets
// where present), as libarchive's zip writer (bsdtar) makes them. It is the one reader of
// those archives: what it declines is refused, never read another way.
//
// The whole archive is checked before its first member is given: the end record, the central
// directory, each local header, data descriptor and the bytes between them must tell one
// story, byte for byte, and no two members may carry one name; only directories, links and
// empty files may be in the clear, so nothing written without the password can stand beside
// or in place of what was written with it. Every allocation a field decides is bounded by the
// file's size and a fixed limit. While reading, the password's verifier, the size each member
// announces and each member's authentication code (and AE-1's checksum) are checked before
// its last block is followed by the member's end.
//
//     ZeAesZipReader::Refusal refusal;
//     QString why;
//     std::unique_ptr<ZeAesZipReader> reader = ZeAesZipReader::open(descriptor, size, password, refusal, why);
//     if (!reader)
//         ...   // refused: why names the member at fault, where there is one
class ZeAesZipReader : public ZeArchiveReader
{
public:
    enum Refusal {
        NotRefused,
        NoPatchZip,  // no zip, or one encrypted otherwise than with AES
        InTheClear,  // a member carries data in the clear
        Damaged,     // its records disagree, or a member is malformed or named twice
    };

    // The archive open at the descriptor (read with pread, the offset left alone), of the
    // size given; null with the refusal and its reason when it is no sound archive of a
    // patch or the password is empty.
    static std::unique_ptr<ZeAesZipReader> open(int descriptor, qint64 size, const QByteArray &password, Refusal &refusal,
                                                QString &why);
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
