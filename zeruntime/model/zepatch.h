#ifndef ZEPATCH_H
#define ZEPATCH_H

#include "zegroupdata.h"
#include "zemetatype.h"
#include "zeosmatchdata.h"
#include "zepackagedata.h"
#include "zepatchfreedata.h"
#include "zeprojectdata.h"

#include <QDateTime>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QSet>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QStringList>
#include <QUuid>

namespace zemo {

// What a loaded patch holds: where it lies, whether its full part is trusted yet, and its
// free and full parts.
struct ZePatchData : public QSharedData
{
    QString file_path;
    QString root_directory;
    bool unlocked = false;
    bool legacy_format = false;
    ZePatchFreeData free_part;
    ZeProjectData full_part;
    // Each package archive by source name as the loader verified it against the patch's
    // digest. The archives may lie where their owner can change them: the installation unpacks
    // only copies that still have these digests, and copies no more than these sizes. For a
    // legacy patch, each package file of its modules by its path in the tree ("core/a.deb"),
    // as the loader read it, which the installation hands to dpkg only while it still is.
    struct VerifiedArchive
    {
        QByteArray md5;
        qint64 size = 0;
    };
    QMap<QString, VerifiedArchive> verified_archives;
};

// An opened patch as the rest of the system sees it. The loading task creates it, writes its
// record through data() and hands it on as a shared pointer; everyone else reads it. Name,
// version, what's new, uuid, time, architecture and OS rules come from the full part once the
// patch is unlocked and from the free part before; every installation option, backup setting,
// licence, package and group comes from the full part only. Every query walks the record afresh
// and returns copies.
class ZePatch : public QObject
{
    Q_OBJECT

public:
    explicit ZePatch(QObject *parent = nullptr);
    ~ZePatch() override;

    // Write access for the loading task and the group-state check; detaches a shared record.
    ZePatchData &data();
    const ZePatchData &data() const;

    QString file_path() const;
    QString root_directory() const;
    bool unlocked() const;
    bool legacy_format() const;
    void set_file_path(const QString &path);
    void set_root_directory(const QString &path);
    void set_legacy_format(bool legacy);

    QString name() const;
    QString version() const;
    QString whatsnew() const;
    QUuid uuid() const;
    QDateTime datetime() const;
    ZeOsMatchSet os_match() const;
    ZeMetaType::ArchType arch() const;

    bool encrypted() const;
    bool barrier() const;
    ZeMetaType::BuildTargetType type() const;
    ZeMetaType::BuildAsType build_as() const;

    bool need_os_reboot() const;
    bool need_os_backup() const;
    bool rollback_support() const;
    bool generate_patchinfo_content() const;
    bool allow_laptops_tobe_left_unplugged() const;
    bool allow_multiple_installations() const;
    bool block_installation_on_unhealthy_environment() const;
    bool install_as_many_packages_as_possible() const;
    bool allow_user_to_view_report() const;
    ZeMetaType::InstallMode install_mode() const;
    QString script_enabling_controller() const;
    QString script_initialization_controller() const;
    QString script_pre_installation() const;
    QString script_post_installation() const;
    QString script_verification_controller() const;

    QString backup_default_savepath() const;
    QString backup_alternate_savepath() const;
    ZeMetaType::BackupStrategy backup_strategy() const;
    bool allow_user_change_backup_location() const;
    bool enabling_alternate_backup_location() const;
    bool cleanup_outdate_backups_after_installation() const;
    bool allow_user_skip_backup_process() const;
    QSet<QString> backup_extra_packages() const;
    QMap<QString, bool> backup_extra_filepath() const;
    QMap<QString, QString> sys_target_version() const;

    // only_invalid keeps the packages whose file could not be read, only_forced those marked
    // for forced installation. The empty group name stands for every package no group lists.
    int group_count() const;
    int package_count(bool only_invalid, bool only_forced) const;
    int source_package_count(const QString &source, bool only_invalid, bool only_forced) const;
    int source_count(bool only_invalid, bool only_forced) const;
    int category_count() const;
    bool has_source(const QString &source) const;
    bool has_group(const QString &name) const;
    bool has_package(const QString &md5sum) const;
    ZeGroupData group(const QString &name, bool *found = nullptr) const;
    ZePackageData package(const QString &md5sum, bool *found = nullptr) const;
    // The text for the locale, else the one for "en_US", else empty.
    QString license(const QString &locale) const;
    QSet<QString> license_locales() const;

    // Sizes in KiB, of the installed contents when installed is set, else of the package files.
    double total_size(bool installed) const;
    double source_total_size(const QString &source, bool installed) const;
    double package_size(const QString &md5sum, bool installed) const;
    double group_size(const QString &name, bool installed) const;
    double category_size(const QString &category, bool installed) const;

    QStringList package_md5sums(bool only_invalid, bool only_forced) const;
    // text is matched as the shell wildcard "*text*" against the whole package name.
    QStringList package_md5sums_matching(const QString &text, bool only_invalid, bool only_forced) const;
    QStringList package_md5sums_by_name(const QString &name, bool only_invalid, bool only_forced) const;
    QStringList package_md5sums_of_source(const QString &source, bool only_invalid, bool only_forced) const;
    QStringList package_md5sums_with_tag(ZeMetaType::Deb822FeatureTag tag, bool only_invalid, bool only_forced) const;
    QStringList group_package_md5sums(const QString &name, bool only_invalid, bool only_forced) const;

    QStringList source_names(bool only_invalid, bool only_forced) const;
    QStringList source_names_with_tag(ZeMetaType::Deb822FeatureTag tag, bool only_invalid, bool only_forced) const;
    QStringList group_source_names(const QString &name, bool only_invalid, bool only_forced) const;

    // Sorted by package name.
    QList<ZePackageData> packages(bool only_invalid, bool only_forced) const;
    QList<ZePackageData> packages_of_source(const QString &source, bool only_invalid, bool only_forced) const;
    QList<ZePackageData> packages_by_name(const QString &name, bool only_invalid, bool only_forced) const;
    QList<ZePackageData> packages_matching(const QString &text, bool only_invalid, bool only_forced) const;
    QList<ZePackageData> packages_with_tag(ZeMetaType::Deb822FeatureTag tag, bool only_invalid, bool only_forced) const;
    QList<ZePackageData> group_packages(const QString &name, bool only_invalid, bool only_forced) const;

    // Groups still to act on (enabled and not verified) first, then by name; all groups for
    // an empty category.
    QList<ZeGroupData> groups_in_category(const QString &category) const;
    QStringList group_names_in_category(const QString &category) const;
    // The groups an installation takes when nobody chooses: those selected by default that
    // are still to act on, by name.
    QStringList default_selection() const;
    // Categories holding a group still to act on first, then by text.
    QStringList categories() const;

private:
    QSharedDataPointer<ZePatchData> d;
};

}

Q_DECLARE_METATYPE(zemo::ZePatchData)

#endif
