#ifndef ZEARCHIVEEXTRACTOR_H
#define ZEARCHIVEEXTRACTOR_H

#include <QObject>
#include <QScopedPointer>
#include <QString>

namespace zemo {

// Unpacks an archive into a directory, waiting for it in the calling thread: an archive given
// a password is a patch's, read by ZeAesZipReader alone and refused when it declines it; one
// without (the images of legacy patches) is read by libarchive in any format it knows. Nothing lands outside the directory: absolute
// member paths, ".." components, links leading out of the tree, device nodes, fifos and sockets
// are refused, and set-id bits are dropped. Members are first unpacked into a private staging
// directory inside the target and moved into place only once the whole archive has been
// read, so a failed or cancelled run leaves the target as it was. Everything is written
// relative to the target held open, never through its path: a target given open stays the
// directory written to whatever happens to its name meanwhile.
//
// The archive itself must be a regular file (a link to one will do). An archive given a
// password must carry every member's data encrypted and no two members of one name: nobody
// who lacks the password can then slip a member of their own into it. The expansion is bounded: a run stops once the archive
// would fill its target's file system (a margin kept free) or grow past a ratio no real
// archive reaches.
//
//     ZeArchiveExtractor extractor;
//     extractor.set_archive(archive_path, output_dir);
//     extractor.set_password(password);
//     connect(task, &ZeTask::interruption_requested, &extractor, &ZeArchiveExtractor::cancel, Qt::DirectConnection);
//     const int code = extractor.extract();   // 0 on success, else an Error and error_text()
//
// A task that was interrupted should test its own flag before reading the code: a cancelled
// run ends with Cancelled.
class ZeArchiveExtractor : public QObject
{
    Q_OBJECT

public:
    enum Error {
        NoError = 0,
        ArchiveMissing,   // the archive file does not exist
        ArchiveUnreadable,// it cannot be opened, or is no archive its reader knows
        ArchiveDamaged,   // its records disagree or a member cannot be read: damaged data, a wrong or missing password
        UnsafeMember,     // a member would land outside the target or is not a file, directory or link
        WriteFailed,      // the target or the staging directory cannot be written
        Cancelled,
        TooLarge,         // it expands past its target's free space or past a sane ratio
        NotEncrypted,     // a member of an archive given a password carries data in the clear
    };
    Q_ENUM(Error)

    // What may still be written to the file system holding the directory while a margin (a
    // share of its size) stays free there; 0 when that cannot be told. Every extraction keeps
    // to it, and so does whatever fills the same directory before.
    static qint64 spare_bytes(const QString &directory);

    explicit ZeArchiveExtractor(QObject *parent = nullptr);
    ~ZeArchiveExtractor() override;

    // The output directory is created when it is missing.
    void set_archive(const QString &archive_path, const QString &output_dir);
    // The output directory held open by the caller until extract() has returned.
    void set_archive(const QString &archive_path, int output_directory);
    // The name the texts give the archive in place of its path, which may be one nobody knows
    // (an open file's entry in /proc/self/fd); set after set_archive.
    void set_archive_name(const QString &name);
    // Never logged or shown; an empty password adds none.
    void set_password(const QString &password);

    int extract();
    // Why the last run failed; names the member at fault, never the password.
    QString error_text() const;

public slots:
    // Safe from any thread: the run stops before its next member or block.
    void cancel();

private:
    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZEARCHIVEEXTRACTOR_H
