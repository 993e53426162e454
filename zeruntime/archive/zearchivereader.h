#ifndef ZEARCHIVEREADER_H
#define ZEARCHIVEREADER_H

#include <QString>

#include <archive.h>
#include <archive_entry.h>

namespace zemo {

// What ZeArchiveExtractor reads an archive through: member after member, a header and then
// the member's data in blocks, with libarchive's status codes (ARCHIVE_OK, ARCHIVE_WARN,
// ARCHIVE_EOF, below ARCHIVE_WARN on failure). A reader only tells what the archive holds;
// what a member may be and where it may land the extractor decides, whichever reader it uses.
class ZeArchiveReader
{
public:
    virtual ~ZeArchiveReader() = default;
    // The next member, owned by the reader until the next call; ARCHIVE_EOF past the last.
    virtual int next_header(archive_entry **entry) = 0;
    // The next block of the member's data, valid until the next call; ARCHIVE_EOF once all of
    // it was given and found sound.
    virtual int read_data_block(const void **block, size_t *size, la_int64_t *offset) = 0;
    // Why the last call failed.
    virtual QString error_string() const = 0;
};

}

#endif // ZEARCHIVEREADER_H
