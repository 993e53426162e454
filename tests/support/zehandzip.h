#ifndef ZEHANDZIP_H
#define ZEHANDZIP_H

#include <QByteArray>
#include <QList>

#include <sys/stat.h>

// Writes zip archives byte by byte for the tests, as the format gives them and as no zip
// library would: members encrypted with any of WinZip's AES variants or kept in the clear,
// extra fields of the test's choice, and the offset of every record, so that a test can make
// the records disagree. No data descriptors: each local header carries the sizes.
//
//     ZeHandZip::Layout layout;
//     QByteArray zip = ZeHandZip::write({ ZeHandZip::file("a.deb", data) }, password, &layout);
//     ZeHandZip::put(zip, layout.local.at(0) + ZeHandZip::local_uncompressed, 4, 5);
class ZeHandZip
{
public:
    struct Member
    {
        QByteArray name;
        QByteArray data;             // a link's target for a link
        mode_t mode = S_IFREG | 0644;
        bool encrypted = true;       // with AES; in the clear, stored
        int version = 1;             // AE-1 keeps the checksum, AE-2 leaves it 0
        int strength = 3;            // 1, 2, 3: 128, 192, 256 bits
        bool deflate = false;
        qint64 mtime = 0;            // an extended timestamp field unless 0
        quint32 dos_attributes = 0;  // the low bits of the external attributes
        QByteArray extra;            // further extra fields, in both headers
    };

    // Where each record of the archive begins.
    struct Layout
    {
        QList<int> local;
        QList<int> central;
        int end = 0;
    };

    // Offsets of fields in a local header, a central header and the end record.
    static constexpr int local_crc = 14;
    static constexpr int local_compressed = 18;
    static constexpr int local_uncompressed = 22;
    static constexpr int central_external = 38;
    static constexpr int central_offset = 42;
    static constexpr int end_disk_entries = 8;
    static constexpr int end_entries = 10;

    static Member file(const QByteArray &name, const QByteArray &data, bool encrypted = true);
    static Member directory(const QByteArray &name);
    static Member link(const QByteArray &name, const QByteArray &target);
    // An extra field of the identifier holding the bytes.
    static QByteArray extra_field(quint16 id, const QByteArray &bytes);

    // The salts are drawn from the seed.
    static QByteArray write(const QList<Member> &members, const QByteArray &password, Layout *layout = nullptr, quint32 seed = 1);
    // Writes the little-endian number of the width at the offset.
    static void put(QByteArray &bytes, int offset, int width, quint64 value);
    static quint64 get(const QByteArray &bytes, int offset, int width);
};

#endif // ZEHANDZIP_H
