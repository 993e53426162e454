#ifndef ZEUTILITY_H
#define ZEUTILITY_H

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFileDevice>
#include <QProcessEnvironment>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

class QCommandLineOption;
class QCommandLineParser;
class QLocalSocket;
class QProcess;
class QSaveFile;
class QWidget;

// Small system chores shared by every part of the program: uuid texts, command-line option
// values, the processor name, forced removal of trees that may hold immutable files, the
// desktop's file manager, drop shadows and atomic file writes. The functions keep no state,
// run their child processes synchronously and report by their result only.
struct statvfs;

namespace zemo {

// The uuid's text without braces: 8-4-4-4-12 lower-case hex digits.
QString uuid_text(const QUuid &uuid);
// The uuid's 32 lower-case hex digits, without braces or dashes.
QString uuid_hex(const QUuid &uuid);

// The parser's value of the option (its last value when repeated, empty when absent).
// Only the working-directory option carries blanks encoded as ":" (the privilege relaunch
// writes it that way); its ":" are read back as blanks. Every other value is returned
// exactly, so a patch key or path holding ":" stays intact.
QString option_value(const QCommandLineParser &parser, const QCommandLineOption &option);
// The name of the hidden option that carries the working directory across the privilege
// relaunch, the one option whose value has its blanks encoded as ":".
QString working_directory_option_name();

// What may still be written to the file system of that status while a margin stays free there
// (a share of its size, 64 MiB to 1 GiB), of the room it leaves to other users than root.
qint64 spare_bytes_of(const struct statvfs &status);
// The inodes that may still be taken there while a margin stays free; negative when the file
// system does not count them.
qint64 spare_inodes_of(const struct statvfs &status);

// The system temporary directory ($TMPDIR, else /tmp).
QDir temp_dir();

// Private directories of one run in the temporary directory. Their names carry the process
// that made them, so that a later start removes those of a run that was killed:
// "<prefix>-<pid>-XXXXXX", a template for QTemporaryDir and mkdtemp, in the temporary
// directory or the one given.
QString private_temp_template(const QString &prefix, const QString &parent = QString());
// The process named by a directory name of that form, else 0.
qint64 private_temp_owner(const QString &name);

// When the process started, in clock ticks since boot (with the boot, the pid's identity);
// 0 when there is no such process or it has ended (a zombie its parent has not reaped).
quint64 process_start_time(qint64 pid);
// The kernel's id of this boot (with a pid and its start time, a process's identity across
// boots); empty when it cannot be read.
QString current_boot_id();

// What is mounted at or below the directory (an absolute path without links), deepest first.
QStringList mounts_at_or_below(const QString &directory);

// The directory where the file system holding the path, or its nearest existing parent, is
// mounted: the deepest mount point among its directories, links resolved.
QString mount_point_of(const QString &path);

// True for a program's error text that says it found no room: the system's "No space left on
// device" or "Disk quota exceeded", as a program in the English locale (or one that sets none)
// writes them.
bool is_out_of_room(const QString &error);

// The mount point of the file system that a program which failed found full: that of the
// first path named on a line of its output that says it found no room (a quoted path whole,
// blanks included), else that of the first of the directories it writes to which has next to
// no room left now; empty when neither shows one.
QString full_file_system(const QByteArray &output, const QStringList &directories);
// The words every step ends a failed dpkg run with: that dpkg failed, and the file system it
// found full (by full_file_system() of its output, dpkg's database and the root) named by its
// mount point, which full_directory receives too (empty when none shows).
QString dpkg_failure_text(const QByteArray &output, QString *full_directory = nullptr);

// True for a directory of this user, no link, that nobody else may write to: what root keeps
// there no other user can plant.
bool is_private_directory(const QString &path);
// Makes the directory (its parents as usual, itself 0700) when missing; then as above.
bool ensure_private_directory(const QString &path);
// Forces what the file holds, or a directory's entries, onto the disk (fsync); the path itself,
// never a link. False when it cannot be opened or the disk reports a failure.
bool sync_to_disk(const QString &path);

// True when the process at the other end of the connected socket runs as root or as this
// process's user; the kernel vouches for the peer at connect time.
bool is_trusted_local_peer(const QLocalSocket &socket);

// The processor name as `uname -p` prints it; where that is "unknown" (as on Debian) the
// machine name of `uname -m`. Empty when uname fails or cannot start.
QString processor_architecture();

// Waits for the started process to end within msecs, else kills it and gives it the
// definitions' kill wait to end. False when it did not end within msecs: killed, or still
// running when it outlived its kill as well, waiting in the kernel on something that does not
// answer (a user's FUSE server).
bool finish_within(QProcess &process, int msecs);

// True when bash's builtin `command -v` finds the name. The name is handed to the shell as
// an argument, never as script text.
bool command_exists(const QString &name);

// True for paths that a forced removal must never touch: the empty path, "/", the
// top-level system directories and the main directories below /usr and /var, judged on
// the cleaned absolute path and on the path with its links resolved.
bool is_protected_path(const QString &path);
// The environment of the removal runners: LANG set to the English locale the system has,
// and an explicit PATH.
QProcessEnvironment removal_environment();

// Clears the immutable attribute below the path (`chattr -iR`) and removes it
// (`rm -rf --one-file-system`). True when the removal exits 0, which includes a path that
// does not exist; false for a protected path or when rm cannot start. While anything is mounted
// at or below the path (a bind mount of the same disk too), nothing is removed and the log
// names the mount.
bool force_remove_path(const QString &path);
// The same for the entries of the directory that do not begin with a dot; the directory
// itself stays. A directory without such entries gives true. While anything is mounted below
// the directory (the directory itself may be a mount point), nothing is removed.
bool force_clear_directory(const QString &directory);

// Ask the desktop's file manager over the session bus to show the file selected, or to
// open the folder. False when no file manager answers.
bool show_items_in_file_manager(const QString &path);
bool show_folders_in_file_manager(const QString &path);

// Gives the widget a drop shadow (blur 5, offset 0) in the colour, replacing any earlier
// graphics effect.
void apply_drop_shadow(QWidget *widget, const QColor &color);

// A tool tip that shows the text as it is: Qt reads a tip that looks like markup as rich
// text, so such a text is turned into escaped rich text; any other text stays as it is.
QString plain_tooltip(const QString &text);

// Every permission a file may have.
constexpr QFileDevice::Permissions any_permission = QFileDevice::Permissions(0x7777);

// Opens the save file for writing. The file it makes keeps the permissions of the file it
// replaces, or gets a new file's usual ones, less any permission outside allowed: a mode
// stricter than allowed stays as it is. Set before anything is written.
bool open_atomic_file(QSaveFile &file, QFileDevice::Permissions allowed = any_permission);

// Writes the data to the path through a temporary file in the same directory that replaces
// the path only once everything is written and synced, so readers never see a partial
// file, and syncs the directory after, so that the replacement outlasts a power cut once this
// returns true. Permissions as open_atomic_file() gives them. False when any step fails; the old
// file is then left as it was, unless only the directory's sync failed: the new file is then in
// place, but may not outlast a power cut.
bool write_file_atomically(const QString &path, const QByteArray &data,
                           QFileDevice::Permissions allowed = any_permission);

// The INI text content with each key of values set in group, changed line by line: a key's
// existing lines in the group get the new value, missing keys are added at the group's end
// (the group at the file's end when it has none), and every other byte stays as it was.
// Each value is written as QSettings writes it, so that an INI reader gives it back unchanged
// (a plain value as it is, others escaped or quoted, line breaks included); keys that could not
// stand as one INI key are left out and named in skipped.
QByteArray ini_text_with_values(const QByteArray &content, const QString &group, const QMap<QString, QString> &values,
                                QStringList *skipped = nullptr);

// Directory contents.

// Whether hidden entries (names beginning with a dot) count as contents.
enum class HiddenEntries { Count, Ignore };

// True for a directory that holds at least one entry besides "." and "..", of any kind;
// false for anything that is not a directory, or cannot be read.
bool directory_has_entries(const QString &path, HiddenEntries hidden = HiddenEntries::Count);

// File names and listings that come from a patch. A patch names the files it brings; those
// names become paths below the patch cache, the patch tree and the output directories, so
// each must stay one entry of its directory whatever the patch says.

// True for a name that stays one entry of its directory and reads as itself in a listing or
// a log line: not empty, not "." or "..", without "/" and without control characters (NUL,
// line breaks, escapes). Dots elsewhere are fine ("hello_1..2_all.deb").
bool is_bare_file_name(const QString &name);
// The text with every "/" and control character replaced by "_": a patch's text turned
// into a file name. Not empty, "." and ".." are the caller's to refuse.
QString bare_file_name(const QString &text);
// True for a regular file that is no symbolic link: an entry of a patch's tree itself, as
// a link there may lead anywhere on the system.
bool is_tree_file(const QString &path);
// The texts in ascending order, compared code unit by code unit.
QStringList sorted_texts(const QSet<QString> &texts);
} // namespace zemo

#endif // ZEUTILITY_H
