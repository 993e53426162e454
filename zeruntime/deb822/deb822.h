#ifndef DEB822_H
#define DEB822_H

#include "zemetatype.h"
#include "model/zepackagedata.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace zemo {

// The relation list of a package record that holds each kind of relationship, indexed by
// ZeMetaType::Deb822DependencyType: package.*DependencyFieldTable[ZeMetaType::DDT_Breaks].
inline constexpr std::array<ZeRelationList ZePackageData::*, 10> DependencyFieldTable = {
    &ZePackageData::depends,
    &ZePackageData::depends_pre,
    &ZePackageData::depends_suggests,
    &ZePackageData::depends_recommends,
    &ZePackageData::depends_enhances,
    &ZePackageData::depends_conflicts,
    &ZePackageData::depends_replaces,
    &ZePackageData::depends_obsoletes,
    &ZePackageData::depends_breaks,
    &ZePackageData::provides,
};

// A package file's control member as dpkg reads it before it unpacks the package: the package as
// it says it is (with its Multi-Arch and relation qualifiers, which a patch's record lacks), its
// Architecture field as written, and why dpkg refuses to unpack it on any system, in the user's
// words (empty when it takes it).
struct Deb822Control
{
    ZePackageData package;
    QString architecture;
    QString refusal;
};

// Debian control data read into package records: the dpkg status file, ".deb" package files
// and relationship fields. Every operation is static, keeps no state and may run in several
// threads at once; failures come back as the result plus a message in *error (when given).
class Deb822 : public QObject
{
    Q_OBJECT

public:
    Deb822() = delete;

    // Every package dpkg still counts as present, in the order dpkg first met them; *packages is
    // replaced. path is dpkg's status file, read with the journal beside it as dpkg reads it
    // (Deb822Database); a database dpkg refuses is refused with its reason.
    static bool parse_status_file(const QString &path, QList<ZePackageData> *packages, QString *error = nullptr);
    // The system's own architecture, as libapt-pkg takes it from dpkg ("amd64").
    static QString native_architecture();
    // "a (>= 1) | b, c" gives [[a >= 1, b], [c]]; a malformed term ends the list.
    static ZeRelationList parse_depends(const QString &value);
    // Debian's package names (ZeDefine::package_name_pattern): lower-case letters, digits and
    // "+-.", beginning with a letter or a digit, at least two long. Every check of a package name
    // asks this one.
    static bool is_package_name(const QString &name);
    // A package name, alone or with an architecture as dpkg names an instance ("libc6:i386").
    static bool is_instance_name(const QString &text);
    // debconf's question names: not empty, no blanks and no control characters.
    static bool is_question_name(const QString &name);
    // dpkg's states of a package, in the order its work on the package goes through them.
    enum class State { NotInstalled, ConfigFiles, HalfInstalled, Unpacked, HalfConfigured, TriggersAwaited, TriggersPending, Installed };
    // The state a status word names; false for a word that is none of dpkg's.
    static bool read_state(QStringView word, State *state);
    // Whether dpkg's work on a package in the state the word names got as far as the state:
    // Unpacked (its files are in place) or TriggersAwaited (it is configured, its triggers
    // aside). False for a word that is none of dpkg's.
    static bool has_reached(QStringView word, State state);
    // How dpkg counts a package by the status word and error flag of its Status value: Absent
    // (not installed, or only its configuration files left) meets no dependency and breaks
    // nothing; Unfinished (half installed, unpacked, half configured, awaiting or with pending
    // triggers, or needing to be reinstalled) is there, but dpkg's work on it was cut short.
    // Every reader of dpkg's states asks this one rule.
    enum class Presence { Absent, Unfinished, Installed };
    static Presence presence(QStringView state, QStringView error_flag);
    // Of a Status value already trimmed and lower-cased: 1 installed, 0 not installed (absent),
    // -1 unfinished or invalid.
    static int status_state(const QString &status);

    // The control member alone, cheap enough to read for every package an installation holds: no
    // checksum, no templates. A package dpkg would refuse still reads, with its refusal said.
    static bool read_control(const QString &path, Deb822Control *control, QString *error = nullptr);
    // On success *package is overwritten whole. A failure to read the debconf templates leaves
    // its message in *error while the result stays true.
    static bool parse_deb_file(const QString &path, ZePackageData *package, QString *error = nullptr);
    static QString read_templates(const QString &path, QString *error = nullptr);
    // The package's change log (see changelog_below), unpacked; empty without a message when
    // the package has none, and for a name that is no plain file name.
    static QString read_changelog(const QString &path, const QString &package, QString *error = nullptr);
    // The path of "usr/share/doc/<package>/changelog.Debian.gz" below a tree a package was
    // unpacked into, or of "changelog.gz" there, which is all a native package has; empty
    // when neither is a regular file reached through real directories, and for a name that
    // is no plain file name.
    static QString changelog_below(const QString &directory, const QString &package);
    // The paths of the package's data archive ("./usr/bin/tool"), in archive order, without
    // the directories that hold other entries; an empty directory is listed.
    static QStringList read_file_list(const QString &path, QString *error = nullptr);
};

}

#endif
