// The key derivation runs SHA-1's block function itself; OpenSSL keeps that under its
// older interface.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "zeaeszipreader.h"

#include <QCoreApplication>
#include <QSet>
#include <QtEndian>
#include <QVector>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace zemo {

namespace {

constexpr quint32 local_signature = 0x04034b50;
constexpr quint32 central_signature = 0x02014b50;
constexpr quint32 end_signature = 0x06054b50;
constexpr quint32 end64_locator_signature = 0x07064b50;
constexpr quint32 end64_signature = 0x06064b50;
constexpr quint32 descriptor_signature = 0x08074b50;
constexpr int local_header_size = 30;
constexpr int central_header_size = 46;
constexpr int end_size = 22;
constexpr int end64_locator_size = 20;
constexpr int end64_size = 56;
constexpr int max_comment = 0xffff;
constexpr quint16 aes_method = 99;
constexpr quint16 stored_method = 0;
constexpr quint16 deflate_method = 8;
constexpr quint16 zip64_extra = 0x0001;
constexpr quint16 aes_extra = 0x9901;
constexpr quint16 timestamp_extra = 0x5455;
constexpr quint16 unicode_path_extra = 0x7075;
constexpr quint16 encrypted_flag = 0x0001;
constexpr quint16 descriptor_flag = 0x0008;
constexpr quint16 strong_encryption_flag = 0x0040;
constexpr quint32 dos_directory = 0x10;
constexpr quint8 unix_system = 3;
// WinZip's scheme: PBKDF2 with HMAC-SHA1 and 1000 rounds gives the key, the key of the
// authentication code and a two-byte verifier; the code is HMAC-SHA1 of the encrypted data
// cut to ten bytes.
constexpr int key_rounds = 1000;
constexpr int verifier_size = 2;
constexpr int code_size = 10;
constexpr int aes_block = 16;
constexpr size_t chunk_size = 1 << 20;  // a multiple of the AES block
// A link's target is read whole before its header is given.
constexpr quint64 max_link_size = 4096;
// The central directory is read whole, and each of its members kept: a patch's archive holds
// its packages or a configuration tree, far below these.
constexpr quint64 max_directory_size = 32 << 20;
constexpr quint64 max_members = 1 << 18;
// What an empty deflate stream is: one final block of no data.
const QByteArray empty_deflate("\x03\x00", 2);

quint16 u16(const uchar *p)
{
    return quint16(p[0] | p[1] << 8);
}

quint32 u32(const uchar *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint64 u64(const uchar *p)
{
    return quint64(u32(p)) | quint64(u32(p + 4)) << 32;
}

// HMAC-SHA1 of a 20-byte message, from the hash states left after the key's inner and
// outer pads: one block each, where OpenSSL's general PBKDF2 sets the HMAC up again each
// round and takes twice as long. `block` holds the message and the padding of 84 bytes.
void hmac_round(const SHA_CTX &inner, const SHA_CTX &outer, uchar block[SHA_CBLOCK])
{
    for (const SHA_CTX *pad : { &inner, &outer }) {
        SHA_CTX state = *pad;
        SHA1_Transform(&state, block);
        for (const SHA_LONG word : { state.h0, state.h1, state.h2, state.h3, state.h4 }) {
            qToBigEndian(quint32(word), block);
            block += 4;
        }
        block -= SHA_DIGEST_LENGTH;
    }
}

// PBKDF2 with HMAC-SHA1, as RFC 8018 gives it.
void derive_key(const QByteArray &password, const uchar *salt, int salt_size, int rounds, uchar *out, int size)
{
    uchar key[SHA_CBLOCK] = {};
    if (password.size() > SHA_CBLOCK)
        SHA1(reinterpret_cast<const uchar *>(password.constData()), size_t(password.size()), key);
    else
        std::memcpy(key, password.constData(), size_t(password.size()));
    SHA_CTX pads[2];
    for (const uchar fill : { uchar(0x36), uchar(0x5c) }) {
        uchar pad[SHA_CBLOCK];
        for (int at = 0; at < SHA_CBLOCK; ++at)
            pad[at] = key[at] ^ fill;
        SHA_CTX &state = pads[fill == 0x5c];
        SHA1_Init(&state);
        SHA1_Update(&state, pad, sizeof pad);
    }
    uchar block[SHA_CBLOCK] = {};
    block[SHA_DIGEST_LENGTH] = 0x80;
    qToBigEndian(quint16(8 * (SHA_CBLOCK + SHA_DIGEST_LENGTH)), block + SHA_CBLOCK - 2);
    for (quint32 index = 1; size > 0; ++index) {
        uchar count[4];
        qToBigEndian(index, count);
        SHA_CTX first = pads[0];
        SHA1_Update(&first, salt, size_t(salt_size));
        SHA1_Update(&first, count, sizeof count);
        SHA1_Final(block, &first);
        SHA_CTX outer = pads[1];
        SHA1_Update(&outer, block, SHA_DIGEST_LENGTH);
        SHA1_Final(block, &outer);
        uchar sum[SHA_DIGEST_LENGTH];
        std::memcpy(sum, block, sizeof sum);
        for (int round = 1; round < rounds; ++round) {
            hmac_round(pads[0], pads[1], block);
            for (int at = 0; at < SHA_DIGEST_LENGTH; ++at)
                sum[at] ^= block[at];
        }
        const int taken = std::min(size, SHA_DIGEST_LENGTH);
        std::memcpy(out, sum, size_t(taken));
        out += taken;
        size -= taken;
    }
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(pads, sizeof pads);
}

QString text(const char *source)
{
    return QCoreApplication::translate("ZeAesZipReader", source);
}

// What the AES extra field of a member says.
struct AesField
{
    quint16 version = 0;   // 1 for AE-1, 2 for AE-2
    quint8 strength = 0;   // 1, 2, 3 for 128, 192, 256 bits
    quint16 method = 0;    // the compression under the encryption
    bool present = false;

    bool operator==(const AesField &other) const
    {
        return version == other.version && strength == other.strength && method == other.method && present == other.present;
    }
    int key_size() const { return 8 * (strength + 1); }
    int salt_size() const { return 4 * (strength + 1); }
    bool valid() const
    {
        return present && (version == 1 || version == 2) && strength >= 1 && strength <= 3
               && (method == stored_method || method == deflate_method);
    }
};

// The extra fields of a header, each as its identifier and bytes; false when they overrun
// the room the header gives them. Fewer than four bytes left at the end are padding.
bool walk_extra(const uchar *extra, int size, const std::function<void(quint16, const uchar *, int)> &visit)
{
    int at = 0;
    while (at + 4 <= size) {
        const quint16 id = u16(extra + at);
        const int length = u16(extra + at + 2);
        if (at + 4 + length > size)
            return false;
        visit(id, extra + at + 4, length);
        at += 4 + length;
    }
    return true;
}

AesField aes_field_of(const uchar *extra, int size, bool &sound)
{
    AesField field;
    sound = walk_extra(extra, size, [&field](quint16 id, const uchar *data, int length) {
        if (id != aes_extra || length != 7 || data[2] != 'A' || data[3] != 'E')
            return;
        field.present = true;
        field.version = u16(data);
        field.strength = data[4];
        field.method = u16(data + 5);
    });
    return field;
}

// The 64-bit values of a zip64 field that stand for the 32-bit ones set to all ones, in
// their order; false when the field lacks one.
bool widen(const uchar *extra, int size, quint64 *uncompressed, quint64 *compressed, quint64 *offset)
{
    bool found = false;
    bool complete = true;
    const bool sound = walk_extra(extra, size, [&](quint16 id, const uchar *data, int length) {
        if (id != zip64_extra || found)
            return;
        found = true;
        int at = 0;
        for (quint64 *value : { uncompressed, compressed, offset }) {
            if (!value || *value != 0xffffffffu)
                continue;
            if (at + 8 > length) {
                complete = false;
                return;
            }
            *value = u64(data + at);
            at += 8;
        }
    });
    if (!sound)
        return false;
    for (const quint64 *value : { uncompressed, compressed, offset })
        if (value && *value == 0xffffffffu && !found)
            return false;
    return complete;
}

// A member as the central directory and its local header give it.
struct Member
{
    QByteArray name;
    quint16 flags = 0;
    quint16 method = 0;
    quint16 dos_time = 0;
    quint16 dos_date = 0;
    quint32 crc = 0;
    quint64 compressed = 0;
    quint64 uncompressed = 0;
    quint64 local_offset = 0;
    quint8 system = 0;
    quint32 external = 0;
    AesField aes;
    bool second_name = false;  // an Info-ZIP Unicode path beside the name
    // From the local header.
    quint64 data_offset = 0;
    quint64 end = 0;  // past its data and their descriptor
    bool has_mtime = false;
    bool has_atime = false;
    qint64 mtime = 0;
    qint64 atime = 0;

    bool encrypted() const { return method == aes_method; }
    mode_t unix_mode() const { return system == unix_system ? mode_t(external >> 16) : 0; }
    bool directory() const { return name.endsWith('/'); }
    // The trailing slash makes a directory, as for libarchive; a member whose attributes (the
    // Unix type or the DOS directory bit) say otherwise is read differently by other readers.
    bool type_agrees() const
    {
        const mode_t type = unix_mode() & S_IFMT;
        if (type != 0 && S_ISDIR(type) != directory())
            return false;
        // Writers may leave the bit off a directory (bsdtar does), never set it on anything else.
        return directory() || !(external & dos_directory);
    }
    mode_t mode() const
    {
        const mode_t unix = unix_mode();
        if (directory())
            return S_IFDIR | (unix ? unix & 07777 : 0775);
        if (unix & S_IFMT)
            return unix;
        return S_IFREG | (unix ? unix & 07777 : (external & 1) ? 0444 : 0664);
    }
    // The name as the extractor places it: its components without empty ones and ".".
    QByteArray place() const
    {
        QList<QByteArray> parts;
        for (const QByteArray &part : name.split('/'))
            if (!part.isEmpty() && part != ".")
                parts.append(part);
        return parts.join('/');
    }
};

// A fault of a member, named after it.
QString about(const Member &member, const QString &why)
{
    return QString::fromLocal8Bit(member.name) + QLatin1String(": ") + why;
}

// The DOS date and time of a header, read as local time.
qint64 dos_time_of(quint16 date, quint16 time)
{
    struct tm parts = {};
    parts.tm_year = ((date >> 9) & 0x7f) + 80;
    parts.tm_mon = ((date >> 5) & 0x0f) - 1;
    parts.tm_mday = date & 0x1f;
    parts.tm_hour = (time >> 11) & 0x1f;
    parts.tm_min = (time >> 5) & 0x3f;
    parts.tm_sec = (time << 1) & 0x3e;
    parts.tm_isdst = -1;
    return qint64(mktime(&parts));
}

}

struct ZeAesZipReader::Private
{
    int descriptor = -1;
    qint64 size = 0;
    QByteArray password;
    QVector<Member> members;
    quint64 directory_start = 0;  // where the members' data must end
    int next = 0;
    QString error;
    archive_entry *entry = nullptr;
    Refusal refusal = NotRefused;

    // The member being read.
    const Member *member = nullptr;
    bool keyed = false;
    bool inflating = false;
    bool done = false;
    quint64 cipher_at = 0;      // the next encrypted byte to read
    quint64 cipher_end = 0;     // where the authentication code begins
    quint64 block_index = 0;    // of the counter
    quint64 produced = 0;
    quint32 crc = 0;
    QByteArray key;
    EVP_CIPHER_CTX *cipher = nullptr;
    EVP_MAC_CTX *mac = nullptr;
    z_stream stream = {};
    bool stream_open = false;
    QByteArray plain;          // decrypted bytes of the last chunk read
    QByteArray counters;
    QByteArray output;         // inflated bytes given out
    QByteArray link;

    ~Private()
    {
        end_member();
        if (entry)
            archive_entry_free(entry);
    }

    int fail(const QString &why)
    {
        error = why;
        return ARCHIVE_FATAL;
    }
    // Declines the archive at open; always false.
    bool decline(Refusal kind, const QString &why)
    {
        refusal = kind;
        error = why;
        return false;
    }
    bool read_at(quint64 offset, void *into, size_t length) const;
    bool load_directory();
    bool load_central(const QByteArray &directory, quint64 count);
    bool check_members();
    bool check_local(Member &member);
    bool check_descriptor(Member &member, bool zip64);
    bool check_layout();
    bool check_names();
    void end_member();
    int begin_member();
    int next_chunk();
    int next_block(const void **block, size_t *length);
    int finish_member();
    bool code_matches();
    int refuse(const QString &why);
    int read_link();
};

ZeAesZipReader::ZeAesZipReader()
    : d(new Private)
{
}

ZeAesZipReader::~ZeAesZipReader() = default;

std::unique_ptr<ZeAesZipReader> ZeAesZipReader::open(int descriptor, qint64 size, const QByteArray &password, Refusal &refusal,
                                                     QString &why)
{
    std::unique_ptr<ZeAesZipReader> reader(new ZeAesZipReader);
    Private &d = *reader->d;
    d.descriptor = descriptor;
    d.size = size;
    d.password = password;
    const bool sound = password.isEmpty() ? d.decline(NoPatchZip, text("no password was given for it."))
                                          : d.load_directory() && d.check_members() && d.check_layout() && d.check_names();
    if (sound && !(d.entry = archive_entry_new()))
        d.decline(Damaged, text("out of memory."));
    refusal = d.refusal;
    why = d.error;
    if (d.refusal != NotRefused)
        return nullptr;
    d.error.clear();
    return reader;
}

bool ZeAesZipReader::Private::read_at(quint64 offset, void *into, size_t length) const
{
    if (offset > quint64(size) || length > quint64(size) - offset)
        return false;
    auto *at = static_cast<char *>(into);
    while (length > 0) {
        const ssize_t got = ::pread(descriptor, at, length, off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        offset += quint64(got);
        length -= size_t(got);
    }
    return true;
}

// The end record is the last thing in the file: its comment reaches exactly to the end.
bool ZeAesZipReader::Private::load_directory()
{
    const qint64 tail_size = qMin<qint64>(size, end_size + max_comment);
    if (tail_size < end_size)
        return decline(NoPatchZip, text("it is no zip archive: it has no end record."));
    QByteArray tail(int(tail_size), Qt::Uninitialized);
    if (!read_at(quint64(size - tail_size), tail.data(), size_t(tail_size)))
        return decline(Damaged, text("it cannot be read."));
    const auto *bytes = reinterpret_cast<const uchar *>(tail.constData());
    int end = -1;
    for (int at = int(tail_size) - end_size; at >= 0; --at) {
        if (u32(bytes + at) == end_signature && at + end_size + u16(bytes + at + 20) == tail_size) {
            end = at;
            break;
        }
    }
    if (end < 0) {
        // A zip cut short loses its end record first.
        uchar first[4];
        if (read_at(0, first, sizeof first) && u32(first) == local_signature)
            return decline(Damaged, text("it is truncated: its end record is missing."));
        return decline(NoPatchZip, text("it is no zip archive: it has no end record."));
    }
    const uchar *record = bytes + end;
    const quint64 end_offset = quint64(size - tail_size + end);
    quint64 count = u16(record + 10);
    quint64 directory_size = u32(record + 12);
    quint64 directory_offset = u32(record + 16);
    quint64 directory_limit = end_offset;
    // One disk only; zip64 may mark the numbers as held in its own record.
    for (int field : { 4, 6 })
        if (u16(record + field) != 0 && u16(record + field) != 0xffff)
            return decline(Damaged, text("its end record names another disk."));
    if (u16(record + 8) != count)
        return decline(Damaged, text("its end record gives two different member counts."));
    // A zip64 end record, when its locator precedes the end record, holds the numbers in full
    // (some writers add it whether or not they are needed); where the end record gives a
    // number rather than marking it, the two must agree.
    uchar locator[end64_locator_size];
    const bool zip64 = end_offset >= end64_locator_size && read_at(end_offset - end64_locator_size, locator, sizeof locator)
                       && u32(locator) == end64_locator_signature;
    if (!zip64 && (count == 0xffff || directory_size == 0xffffffffu || directory_offset == 0xffffffffu))
        return decline(Damaged, text("its end record refers to a zip64 end record that is missing."));
    if (zip64) {
        uchar record64[end64_size];
        if (u32(locator + 4) != 0 || u32(locator + 16) != 1)
            return decline(Damaged, text("its zip64 locator names another disk."));
        const quint64 record64_offset = u64(locator + 8);
        if (record64_offset > end_offset - end64_locator_size || end_offset - end64_locator_size - record64_offset != end64_size
            || !read_at(record64_offset, record64, sizeof record64) || u32(record64) != end64_signature
            || u64(record64 + 4) != end64_size - 12 || u32(record64 + 16) != 0 || u32(record64 + 20) != 0)
            return decline(Damaged, text("its zip64 end record is missing or malformed."));
        if (u64(record64 + 24) != u64(record64 + 32))
            return decline(Damaged, text("its end record gives two different member counts."));
        const quint64 full[] = { u64(record64 + 32), u64(record64 + 40), u64(record64 + 48) };
        const quint64 marked[] = { 0xffff, 0xffffffffu, 0xffffffffu };
        quint64 *const short_values[] = { &count, &directory_size, &directory_offset };
        for (int at = 0; at < 3; ++at) {
            if (*short_values[at] != marked[at] && *short_values[at] != full[at])
                return decline(Damaged, text("its end record and its zip64 end record disagree."));
            *short_values[at] = full[at];
        }
        directory_limit = record64_offset;
    }
    if (directory_offset > directory_limit || directory_size != directory_limit - directory_offset)
        return decline(Damaged, text("its central directory does not end where its end record begins."));
    if (directory_size > max_directory_size || count > max_members)
        return decline(Damaged, text("its central directory is larger than any patch's archive needs."));
    if (count > directory_size / central_header_size)
        return decline(Damaged, text("its end record counts more members than its central directory can hold."));
    QByteArray directory(int(directory_size), Qt::Uninitialized);
    if (!read_at(directory_offset, directory.data(), size_t(directory_size)))
        return decline(Damaged, text("its central directory cannot be read."));
    directory_start = directory_offset;
    return load_central(directory, count);
}

bool ZeAesZipReader::Private::load_central(const QByteArray &directory, quint64 count)
{
    const auto *bytes = reinterpret_cast<const uchar *>(directory.constData());
    const int limit = directory.size();
    int at = 0;
    // Both bounded: by the directory's real size and by max_members.
    members.reserve(int(count));
    for (quint64 index = 0; index < count; ++index) {
        if (limit - at < central_header_size || u32(bytes + at) != central_signature)
            return decline(Damaged, text("its central directory holds fewer members than its end record counts."));
        const uchar *header = bytes + at;
        const int name_size = u16(header + 28);
        const int extra_size = u16(header + 30);
        const int comment_size = u16(header + 32);
        if (limit - at - central_header_size < name_size + extra_size + comment_size)
            return decline(Damaged, text("a header of its central directory overruns it."));
        Member member;
        member.system = quint8(u16(header + 4) >> 8);
        member.flags = u16(header + 8);
        member.method = u16(header + 10);
        member.dos_time = u16(header + 12);
        member.dos_date = u16(header + 14);
        member.crc = u32(header + 16);
        member.compressed = u32(header + 20);
        member.uncompressed = u32(header + 24);
        member.external = u32(header + 38);
        member.local_offset = u32(header + 42);
        member.name = QByteArray(reinterpret_cast<const char *>(header + central_header_size), name_size);
        const uchar *extra = header + central_header_size + name_size;
        bool sound = false;
        member.aes = aes_field_of(extra, extra_size, sound);
        walk_extra(extra, extra_size, [&member](quint16 id, const uchar *, int) { member.second_name |= id == unicode_path_extra; });
        if (!sound || !widen(extra, extra_size, &member.uncompressed, &member.compressed, &member.local_offset))
            return decline(Damaged, about(member, text("its extra fields in the central directory are malformed.")));
        if (u16(header + 34) != 0)
            return decline(Damaged, about(member, text("it names another disk.")));
        members.append(member);
        at += central_header_size + name_size + extra_size + comment_size;
    }
    if (at != limit)
        return decline(Damaged, text("its central directory holds more than its end record counts."));
    return true;
}

// Ours when no member holds bytes in the clear. An empty file may be in the clear, stored or
// as an empty deflate stream, a directory without data, and a link stored as libarchive
// writes them: it carries no data, only a target the extractor checks.
bool ZeAesZipReader::Private::check_members()
{
    for (Member &member : members) {
        if (member.name.contains('\0'))
            return decline(Damaged, about(member, text("its name holds a zero byte.")));
        if (member.second_name)
            return decline(Damaged, about(member, text("it carries a second name (Info-ZIP's Unicode path), which the archives "
                                                       "of patches never do.")));
        if (!member.type_agrees())
            return decline(Damaged, about(member, text("its name and its attributes disagree on whether it is a directory.")));
        if (member.encrypted()) {
            if (!member.aes.valid() || !(member.flags & encrypted_flag) || (member.flags & strong_encryption_flag))
                return decline(NoPatchZip, about(member, text("it is not encrypted with AES as the archives of patches are.")));
            if (member.directory())
                return decline(Damaged, about(member, text("it is a directory that carries data.")));
        } else if (member.flags & (encrypted_flag | strong_encryption_flag)) {
            return decline(NoPatchZip, about(member, text("it is not encrypted with AES as the archives of patches are.")));
        } else {
            const bool empty = member.uncompressed == 0 && member.crc == 0
                               && (member.method == stored_method ? member.compressed == 0
                                                                  : member.method == deflate_method && !member.directory()
                                                                        && member.compressed == quint64(empty_deflate.size()));
            const bool stored_link = S_ISLNK(member.mode()) && member.method == stored_method
                                     && member.compressed == member.uncompressed && member.uncompressed <= max_link_size;
            if (!empty && !stored_link)
                return decline(member.directory() ? Damaged : InTheClear,
                               about(member, member.directory() ? text("it is a directory that carries data.")
                                                                : text("its data are not encrypted.")));
        }
        if (!check_local(member))
            return false;
    }
    return true;
}

// Each local header must say what the central directory says.
bool ZeAesZipReader::Private::check_local(Member &member)
{
    if (member.local_offset > directory_start || directory_start - member.local_offset < local_header_size)
        return decline(Damaged, about(member, text("its local header lies past the members' data.")));
    uchar header[local_header_size];
    if (!read_at(member.local_offset, header, sizeof header) || u32(header) != local_signature)
        return decline(Damaged, about(member, text("its local header is missing.")));
    const int name_size = u16(header + 26);
    const int extra_size = u16(header + 28);
    QByteArray tail(name_size + extra_size, Qt::Uninitialized);
    if (!read_at(member.local_offset + local_header_size, tail.data(), size_t(tail.size())))
        return decline(Damaged, about(member, text("its local header is truncated.")));
    const auto *extra = reinterpret_cast<const uchar *>(tail.constData()) + name_size;
    quint64 compressed = u32(header + 18);
    quint64 uncompressed = u32(header + 22);
    const quint32 crc = u32(header + 14);
    bool sound = false;
    const AesField aes = aes_field_of(extra, extra_size, sound);
    bool zip64 = false;
    bool second_name = false;
    walk_extra(extra, extra_size, [&](quint16 id, const uchar *, int) {
        zip64 |= id == zip64_extra;
        second_name |= id == unicode_path_extra;
    });
    // The checksum and sizes that follow the data in a descriptor may be left 0 here.
    const bool described = u16(header + 6) & descriptor_flag;
    sound = sound && widen(extra, extra_size, &uncompressed, &compressed, nullptr);
    const auto agrees = [described](quint64 local, quint64 central) { return local == central || (described && local == 0); };
    if (!sound || second_name || tail.left(name_size) != member.name || u16(header + 6) != member.flags
        || u16(header + 8) != member.method || !(aes == member.aes) || !agrees(compressed, member.compressed)
        || !agrees(uncompressed, member.uncompressed) || !agrees(crc, member.crc))
        return decline(Damaged, about(member, text("its local header differs from the central directory.")));
    walk_extra(extra, extra_size, [&member](quint16 id, const uchar *data, int length) {
        if (id != timestamp_extra || length < 1)
            return;
        int at = 1;
        if ((data[0] & 1) && at + 4 <= length) {
            member.has_mtime = true;
            member.mtime = qint32(u32(data + at));
            at += 4;
        }
        if ((data[0] & 2) && at + 4 <= length) {
            member.has_atime = true;
            member.atime = qint32(u32(data + at));
        }
    });
    member.data_offset = member.local_offset + local_header_size + quint64(name_size) + quint64(extra_size);
    if (member.data_offset > directory_start || member.compressed > directory_start - member.data_offset)
        return decline(Damaged, about(member, text("its data reach into the central directory or past the end of the archive.")));
    member.end = member.data_offset + member.compressed;
    if (!member.encrypted() && member.method == deflate_method) {
        QByteArray stream(empty_deflate.size(), Qt::Uninitialized);
        if (!read_at(member.data_offset, stream.data(), size_t(stream.size())) || stream != empty_deflate)
            return decline(Damaged, about(member, text("it announces no data but holds some.")));
    }
    return !described || check_descriptor(member, zip64);
}

// The descriptor after the data repeats the checksum and the sizes, 8 bytes wide where the
// local header has a zip64 field; its signature is optional.
bool ZeAesZipReader::Private::check_descriptor(Member &member, bool zip64)
{
    const int width = zip64 ? 8 : 4;
    uchar bytes[4 + 4 + 2 * 8];
    const quint64 room = directory_start - member.end;
    const int length = qMin<int>(sizeof bytes, int(qMin<quint64>(room, sizeof bytes)));
    if (!read_at(member.end, bytes, size_t(length)))
        return decline(Damaged, about(member, text("its data descriptor cannot be read.")));
    const int signature = length >= 4 && u32(bytes) == descriptor_signature ? 4 : 0;
    const int needed = signature + 4 + 2 * width;
    const auto value = [&](int at) { return width == 8 ? u64(bytes + at) : quint64(u32(bytes + at)); };
    if (length < needed || u32(bytes + signature) != member.crc || value(signature + 4) != member.compressed
        || value(signature + 4 + width) != member.uncompressed)
        return decline(Damaged, about(member, text("its data descriptor differs from the central directory.")));
    member.end += quint64(needed);
    return true;
}

// The members, each with its local header, data and descriptor, follow one another from the
// archive's first byte to its central directory: no two share a byte (an archive whose members
// overlap expands without bound from a few bytes), and no byte lies between them unaccounted.
bool ZeAesZipReader::Private::check_layout()
{
    QVector<const Member *> order;
    order.reserve(members.size());
    for (const Member &member : qAsConst(members))
        order.append(&member);
    std::sort(order.begin(), order.end(), [](const Member *a, const Member *b) { return a->local_offset < b->local_offset; });
    quint64 expected = 0;
    for (const Member *member : qAsConst(order)) {
        if (member->local_offset < expected)
            return decline(Damaged, about(*member, text("it shares its bytes with another member.")));
        if (member->local_offset > expected)
            return decline(Damaged, about(*member, text("bytes that belong to no member lie before it.")));
        expected = member->end;
    }
    if (expected != directory_start)
        return decline(Damaged, text("bytes that belong to no member lie before its central directory."));
    return true;
}

// No two members may land on one place: a member in the clear could otherwise stand in for an
// encrypted one of the same name, whichever of them the extractor writes last.
bool ZeAesZipReader::Private::check_names()
{
    QSet<QByteArray> places;
    places.reserve(members.size());
    for (const Member &member : qAsConst(members)) {
        const QByteArray place = member.place();
        if (places.contains(place))
            return decline(Damaged, about(member, text("the archive holds two members of this name.")));
        places.insert(place);
    }
    return true;
}

void ZeAesZipReader::Private::end_member()
{
    EVP_CIPHER_CTX_free(cipher);
    cipher = nullptr;
    EVP_MAC_CTX_free(mac);
    mac = nullptr;
    if (stream_open)
        inflateEnd(&stream);
    stream_open = false;
    OPENSSL_cleanse(key.data(), size_t(key.size()));
    key.clear();
    member = nullptr;
    produced = 0;
    keyed = false;
    done = false;
}

int ZeAesZipReader::next_header(archive_entry **entry)
{
    d->end_member();
    if (d->next >= d->members.size())
        return ARCHIVE_EOF;
    const Member &member = d->members.at(d->next++);
    d->member = &member;
    archive_entry_clear(d->entry);
    archive_entry_copy_pathname(d->entry, member.name.constData());
    const mode_t mode = member.mode();
    archive_entry_set_mode(d->entry, mode);
    archive_entry_set_mtime(d->entry, member.has_mtime ? member.mtime : dos_time_of(member.dos_date, member.dos_time), 0);
    if (member.has_atime)
        archive_entry_set_atime(d->entry, member.atime, 0);
    archive_entry_set_is_data_encrypted(d->entry, member.encrypted());
    if (S_ISLNK(mode)) {
        if (const int refused = d->read_link())
            return refused;
        archive_entry_set_size(d->entry, 0);
        archive_entry_copy_symlink(d->entry, d->link.constData());
        d->done = true;
    } else if (S_ISDIR(mode)) {
        archive_entry_set_size(d->entry, 0);
        d->done = true;
    } else {
        archive_entry_set_size(d->entry, la_int64_t(member.uncompressed));
        d->done = !member.encrypted();
    }
    *entry = d->entry;
    return ARCHIVE_OK;
}

int ZeAesZipReader::Private::read_link()
{
    if (member->uncompressed > max_link_size)
        return fail(about(*member, text("the link's target is too long.")));
    link.clear();
    if (member->uncompressed == 0)
        return ARCHIVE_OK;
    if (!member->encrypted()) {
        link.resize(int(member->uncompressed));
        if (!read_at(member->data_offset, link.data(), size_t(link.size())))
            return fail(about(*member, text("the archive is truncated.")));
        if (crc32_z(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(link.constData()), size_t(link.size())) != member->crc)
            return fail(about(*member, text("the checksum does not match: the data are damaged.")));
    } else {
        int status = ARCHIVE_OK;
        const void *block = nullptr;
        size_t length = 0;
        while ((status = next_block(&block, &length)) == ARCHIVE_OK)
            link.append(static_cast<const char *>(block), int(length));
        if (status != ARCHIVE_EOF)
            return status;
    }
    if (link.contains('\0'))
        return fail(about(*member, text("the link's target holds a zero byte.")));
    return ARCHIVE_OK;
}

int ZeAesZipReader::read_data_block(const void **block, size_t *size, la_int64_t *offset)
{
    *block = nullptr;
    *size = 0;
    *offset = la_int64_t(d->produced);
    if (!d->member || d->done)
        return ARCHIVE_EOF;
    const int status = d->next_block(block, size);
    *offset = la_int64_t(d->produced - *size);
    return status;
}

QString ZeAesZipReader::error_string() const
{
    return d->error;
}

// Derives the keys from the salt and checks the verifier; the code is computed over the
// encrypted bytes as they are read.
int ZeAesZipReader::Private::begin_member()
{
    keyed = true;
    produced = 0;
    block_index = 0;
    crc = crc32(0, nullptr, 0);
    const int salt_size = member->aes.salt_size();
    const int key_size = member->aes.key_size();
    if (member->compressed < quint64(salt_size + verifier_size + code_size))
        return fail(text("the member is too short to be encrypted."));
    QByteArray header(salt_size + verifier_size, Qt::Uninitialized);
    if (!read_at(member->data_offset, header.data(), size_t(header.size())))
        return fail(text("the archive is truncated."));
    key.resize(2 * key_size + verifier_size);
    derive_key(password, reinterpret_cast<const uchar *>(header.constData()), salt_size, key_rounds,
               reinterpret_cast<uchar *>(key.data()), key.size());
    if (CRYPTO_memcmp(key.constData() + 2 * key_size, header.constData() + salt_size, verifier_size) != 0)
        return fail(text("the password is incorrect."));
    const EVP_CIPHER *ecb = key_size == 16 ? EVP_aes_128_ecb() : key_size == 24 ? EVP_aes_192_ecb() : EVP_aes_256_ecb();
    cipher = EVP_CIPHER_CTX_new();
    EVP_MAC *hmac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    mac = hmac ? EVP_MAC_CTX_new(hmac) : nullptr;
    EVP_MAC_free(hmac);
    char digest[] = "SHA1";
    const OSSL_PARAM parameters[] = { OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0), OSSL_PARAM_construct_end() };
    if (!cipher || !mac || EVP_EncryptInit_ex(cipher, ecb, nullptr, reinterpret_cast<const uchar *>(key.constData()), nullptr) != 1
        || EVP_CIPHER_CTX_set_padding(cipher, 0) != 1
        || EVP_MAC_init(mac, reinterpret_cast<const uchar *>(key.constData()) + key_size, size_t(key_size), parameters) != 1)
        return fail(text("the decryption cannot be set up."));
    cipher_at = member->data_offset + quint64(salt_size + verifier_size);
    cipher_end = member->data_offset + member->compressed - code_size;
    inflating = member->aes.method == deflate_method;
    if (inflating) {
        stream = {};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return fail(text("the decompression cannot be set up."));
        stream_open = true;
        stream.avail_in = 0;
    }
    plain.clear();
    return ARCHIVE_OK;
}

// Reads, authenticates and decrypts the next chunk into plain: AES in counter mode with a
// little-endian counter from 1, its key stream made by encrypting the counters in one go.
int ZeAesZipReader::Private::next_chunk()
{
    const size_t length = size_t(qMin<quint64>(chunk_size, cipher_end - cipher_at));
    plain.resize(int(length));
    if (!read_at(cipher_at, plain.data(), length))
        return fail(text("the archive is truncated."));
    auto *bytes = reinterpret_cast<uchar *>(plain.data());
    if (EVP_MAC_update(mac, bytes, length) != 1)
        return fail(text("the authentication code cannot be computed."));
    const size_t blocks = (length + aes_block - 1) / aes_block;
    counters.resize(int(blocks * aes_block));
    auto *counter = reinterpret_cast<uchar *>(counters.data());
    for (size_t index = 0; index < blocks; ++index) {
        qToLittleEndian<quint64>(++block_index, counter + index * aes_block);
        qToLittleEndian<quint64>(0, counter + index * aes_block + 8);
    }
    int streamed = 0;
    if (EVP_EncryptUpdate(cipher, counter, &streamed, counter, counters.size()) != 1 || streamed != counters.size())
        return fail(text("the data cannot be decrypted."));
    size_t at = 0;
    for (quint64 word = 0, key_word = 0; at + sizeof word <= length; at += sizeof word) {
        std::memcpy(&word, bytes + at, sizeof word);
        std::memcpy(&key_word, counter + at, sizeof key_word);
        word ^= key_word;
        std::memcpy(bytes + at, &word, sizeof word);
    }
    for (; at < length; ++at)
        bytes[at] ^= counter[at];
    cipher_at += length;
    return ARCHIVE_OK;
}

int ZeAesZipReader::Private::next_block(const void **block, size_t *length)
{
    *block = nullptr;
    *length = 0;
    if (!keyed) {
        if (const int refused = begin_member())
            return refused;
    }
    while (true) {
        if (!inflating) {
            if (cipher_at == cipher_end)
                return finish_member();
            if (const int refused = next_chunk())
                return refused;
            *block = plain.constData();
            *length = size_t(plain.size());
        } else {
            if (stream.avail_in == 0 && cipher_at < cipher_end) {
                if (const int refused = next_chunk())
                    return refused;
                stream.next_in = reinterpret_cast<Bytef *>(plain.data());
                stream.avail_in = uInt(plain.size());
            }
            output.resize(int(chunk_size));
            stream.next_out = reinterpret_cast<Bytef *>(output.data());
            stream.avail_out = uInt(output.size());
            const int status = inflate(&stream, Z_NO_FLUSH);
            *length = size_t(output.size()) - stream.avail_out;
            *block = output.constData();
            if (status == Z_STREAM_END) {
                if (stream.avail_in != 0 || cipher_at != cipher_end)
                    return refuse(text("data follow the end of the compressed data."));
                inflating = false;
            } else if (status != Z_OK && !(status == Z_BUF_ERROR && *length > 0)) {
                return refuse(text("the compressed data are damaged."));
            } else if (*length == 0 && stream.avail_in == 0 && cipher_at == cipher_end) {
                return refuse(text("the compressed data end early."));
            }
            if (*length == 0)
                continue;
        }
        produced += *length;
        if (produced > member->uncompressed)
            return refuse(text("the member holds more data than it announces."));
        if (member->aes.version == 1)
            crc = crc32_z(crc, static_cast<const Bytef *>(*block), *length);
        return ARCHIVE_OK;
    }
}

// The member counts only once its code, its size and AE-1's checksum are found right.
int ZeAesZipReader::Private::finish_member()
{
    if (!code_matches())
        return fail(text("the authentication code does not match: the data are damaged."));
    if (produced != member->uncompressed)
        return fail(text("the member holds fewer data than it announces."));
    if (member->aes.version == 1 && crc != member->crc)
        return fail(text("the checksum does not match: the data are damaged."));
    done = true;
    return ARCHIVE_EOF;
}

bool ZeAesZipReader::Private::code_matches()
{
    uchar code[code_size];
    uchar computed[EVP_MAX_MD_SIZE];
    size_t computed_size = 0;
    return read_at(cipher_end, code, sizeof code) && EVP_MAC_final(mac, computed, &computed_size, sizeof computed) == 1
           && computed_size >= code_size && CRYPTO_memcmp(code, computed, code_size) == 0;
}

// Flipped bits garble the compressed data long before the member's end: what looks wrong
// there is put down to damage when the code over the rest does not match.
int ZeAesZipReader::Private::refuse(const QString &why)
{
    while (cipher_at < cipher_end) {
        const size_t length = size_t(qMin<quint64>(chunk_size, cipher_end - cipher_at));
        plain.resize(int(length));
        if (!read_at(cipher_at, plain.data(), length) || EVP_MAC_update(mac, reinterpret_cast<const uchar *>(plain.constData()), length) != 1)
            return fail(why);
        cipher_at += length;
    }
    return fail(code_matches() ? why : text("the authentication code does not match: the data are damaged."));
}

}
