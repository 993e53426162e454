#include "zehandzip.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

namespace {

void append(QByteArray &bytes, int width, quint64 value)
{
    for (int at = 0; at < width; ++at, value >>= 8)
        bytes += char(value & 0xff);
}

// Salt, verifier, AES in counter mode (little-endian, from 1) over the data, and the first
// ten bytes of HMAC-SHA1 over that: WinZip's scheme.
QByteArray aes_encrypt(const QByteArray &plain, const QByteArray &password, int strength, QRandomGenerator &random)
{
    const int key_size = 8 * (strength + 1);
    QByteArray salt(4 * (strength + 1), '\0');
    for (char &byte : salt)
        byte = char(random.bounded(256));
    QByteArray keys(2 * key_size + 2, '\0');
    PKCS5_PBKDF2_HMAC(password.constData(), password.size(), reinterpret_cast<const uchar *>(salt.constData()), salt.size(), 1000,
                      EVP_sha1(), keys.size(), reinterpret_cast<uchar *>(keys.data()));
    const EVP_CIPHER *ecb = strength == 1 ? EVP_aes_128_ecb() : strength == 2 ? EVP_aes_192_ecb() : EVP_aes_256_ecb();
    EVP_CIPHER_CTX *cipher = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(cipher, ecb, nullptr, reinterpret_cast<const uchar *>(keys.constData()), nullptr);
    EVP_CIPHER_CTX_set_padding(cipher, 0);
    QByteArray encrypted = plain;
    for (int at = 0; at < encrypted.size(); at += 16) {
        uchar counter[16] = {};
        qToLittleEndian(quint64(at / 16 + 1), counter);
        uchar stream[16];
        int length = 0;
        EVP_EncryptUpdate(cipher, stream, &length, counter, sizeof counter);
        for (int index = at; index < qMin(at + 16, encrypted.size()); ++index)
            encrypted[index] = char(encrypted.at(index) ^ stream[index - at]);
    }
    EVP_CIPHER_CTX_free(cipher);
    uchar code[EVP_MAX_MD_SIZE];
    unsigned int code_size = 0;
    HMAC(EVP_sha1(), keys.constData() + key_size, key_size, reinterpret_cast<const uchar *>(encrypted.constData()),
         size_t(encrypted.size()), code, &code_size);
    return salt + keys.mid(2 * key_size) + encrypted + QByteArray(reinterpret_cast<const char *>(code), 10);
}

QByteArray deflated(const QByteArray &data)
{
    z_stream stream {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray packed(int(deflateBound(&stream, uLong(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(packed.data());
    stream.avail_out = uInt(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(int(stream.total_out));
    deflateEnd(&stream);
    return packed;
}

}

ZeHandZip::Member ZeHandZip::file(const QByteArray &name, const QByteArray &data, bool encrypted)
{
    Member member;
    member.name = name;
    member.data = data;
    member.encrypted = encrypted;
    return member;
}

ZeHandZip::Member ZeHandZip::directory(const QByteArray &name)
{
    Member member;
    member.name = name;
    member.mode = S_IFDIR | 0755;
    member.encrypted = false;
    return member;
}

ZeHandZip::Member ZeHandZip::link(const QByteArray &name, const QByteArray &target)
{
    Member member;
    member.name = name;
    member.data = target;
    member.mode = S_IFLNK | 0777;
    member.encrypted = false;
    return member;
}

QByteArray ZeHandZip::extra_field(quint16 id, const QByteArray &bytes)
{
    QByteArray field;
    append(field, 2, id);
    append(field, 2, quint64(bytes.size()));
    return field + bytes;
}

QByteArray ZeHandZip::write(const QList<Member> &members, const QByteArray &password, Layout *layout, quint32 seed)
{
    QRandomGenerator random(seed);
    Layout positions;
    QByteArray zip;
    QByteArray directory;
    for (const Member &member : members) {
        const QByteArray packed = member.deflate ? deflated(member.data) : member.data;
        const QByteArray data = member.encrypted ? aes_encrypt(packed, password, member.strength, random) : packed;
        const quint32 checksum = quint32(crc32_z(0, reinterpret_cast<const Bytef *>(member.data.constData()), size_t(member.data.size())));
        const quint32 crc = member.encrypted && member.version == 2 ? 0 : checksum;
        QByteArray extra;
        if (member.encrypted) {
            QByteArray aes;
            append(aes, 2, quint64(member.version));
            aes += "AE";
            aes += char(member.strength);
            append(aes, 2, member.deflate ? 8 : 0);
            extra += extra_field(0x9901, aes);
        }
        if (member.mtime) {
            QByteArray time(1, char(1));
            append(time, 4, quint64(member.mtime));
            extra += extra_field(0x5455, time);
        }
        extra += member.extra;
        QByteArray common;  // from the version needed to the extra field's length
        append(common, 2, member.encrypted ? 51 : 20);
        append(common, 2, member.encrypted ? 1 : 0);
        append(common, 2, member.encrypted ? 99 : member.deflate ? 8 : 0);
        append(common, 4, 0x00210000);  // 1 January 1980
        append(common, 4, crc);
        append(common, 4, quint64(data.size()));
        append(common, 4, quint64(member.data.size()));
        append(common, 2, quint64(member.name.size()));
        append(common, 2, quint64(extra.size()));
        positions.local.append(zip.size());
        append(zip, 4, 0x04034b50);
        zip += common + member.name + extra + data;
        positions.central.append(directory.size());
        append(directory, 4, 0x02014b50);
        append(directory, 2, 3 << 8 | 63);
        directory += common;
        append(directory, 2, 0);  // comment
        append(directory, 2, 0);  // disk
        append(directory, 2, 0);  // internal attributes
        append(directory, 4, quint64(member.mode) << 16 | member.dos_attributes);
        append(directory, 4, quint64(positions.local.last()));
        directory += member.name + extra;
    }
    const int directory_offset = zip.size();
    for (int &offset : positions.central)
        offset += directory_offset;
    zip += directory;
    positions.end = zip.size();
    append(zip, 4, 0x06054b50);
    append(zip, 4, 0);
    append(zip, 2, quint64(members.size()));
    append(zip, 2, quint64(members.size()));
    append(zip, 4, quint64(directory.size()));
    append(zip, 4, quint64(directory_offset));
    append(zip, 2, 0);
    if (layout)
        *layout = positions;
    return zip;
}

void ZeHandZip::put(QByteArray &bytes, int offset, int width, quint64 value)
{
    for (int at = 0; at < width; ++at, value >>= 8)
        bytes[offset + at] = char(value & 0xff);
}

quint64 ZeHandZip::get(const QByteArray &bytes, int offset, int width)
{
    quint64 value = 0;
    for (int at = width - 1; at >= 0; --at)
        value = value << 8 | quint8(bytes.at(offset + at));
    return value;
}
