#ifndef ZEPATCHBUILDER_H
#define ZEPATCHBUILDER_H

#include "model/zepackagedata.h"
#include "model/zepatchfreedata.h"
#include "model/zeprojectdata.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// Writes native patch directories for the tests, as the authoring program would: "mimeinfo"
// (free data, then the project data padded and encrypted under the patch key), one
// password-protected zip archive per package source in "mimedata", "config.zeconfig" when the
// barrier flag is set, and the digest over the archives in the free data. The package records
// hold what the patch format holds, as every builder writes them: no Multi-Arch, and no
// relation qualifier that names any architecture or the native one; what dpkg acts on the
// installer reads from the packages themselves.
//
//     ZePatchBuilder builder;
//     builder.project().name = "demo";
//     builder.project().passwd = "key";          // the patch key; empty opens with the empty key
//     builder.add_package(make_deb(dir, "hello", "1.0"));
//     builder.build(root, &error);
//
// The free data is taken from the project; edit_free_data() may change it afterwards (the
// digest is already in it then).
class ZePatchBuilder
{
public:
    ZePatchBuilder();

    zemo::ZeProjectData &project();
    void set_barrier(bool barrier);
    void set_build_as(zemo::ZeMetaType::BuildAsType as);
    void edit_free_data(const std::function<void(zemo::ZePatchFreeData &)> &edit);

    // Reads the package with the package layer and adds its record to the project; its file
    // goes into the archive of its source. False when the file is not a package.
    bool add_package(const QString &deb_path, QString *error = nullptr);
    // Adds a record whose archive the caller provides (written before write_mimeinfo()).
    void add_package_record(const zemo::ZePackageData &package);
    // A member of the configuration archive, below its top directory "config".
    void add_config_file(const QString &relative_path, const QByteArray &content);
    // A member of a package source's archive besides its packages, as an author may slip in.
    void add_source_file(const QString &source, const QString &relative_path, const QByteArray &content);

    // Writes everything into root (created when missing).
    bool build(const QString &root, QString *error = nullptr);
    // Only the package and configuration archives.
    bool write_archives(const QString &root, QString *error = nullptr);
    // Only "mimeinfo", its digest taken over the archives now in root's "mimedata".
    bool write_mimeinfo(const QString &root, QString *error = nullptr);

    // The password of the patch's archives, and its integrity digest over the given archive
    // digests (lower-case hex, in source-name order).
    QString archive_password() const;
    static QString integrity_digest(const QStringList &archive_md5s);
    static QString file_md5(const QString &path);

    // A patch of the packages for any architecture that makes no backup, named and identified
    // as given, as edit then changes it, written into root; empty, with the reason as a
    // warning, when it cannot be built.
    static QString build_plain_patch(const QString &root, const QString &name, const QUuid &uuid, const QStringList &debs,
                                     const std::function<void(zemo::ZeProjectData &)> &edit = {});

    // Builds name_version_arch.deb in directory with dpkg-deb; extra control lines (e.g.
    // "Source: foo", "Depends: bar") go into the control file. Empty on failure.
    static QString make_deb(const QString &directory, const QString &name, const QString &version,
                            const QString &arch = QStringLiteral("all"), const QStringList &extra_control = QStringList());

private:
    zemo::ZeProjectData m_project;
    bool m_barrier = false;
    zemo::ZeMetaType::BuildAsType m_as = zemo::ZeMetaType::BAT_SecurityFixPatch;
    std::function<void(zemo::ZePatchFreeData &)> m_edit;
    QMap<QString, QString> m_package_files; // md5sum -> path of the .deb
    QList<QPair<QString, QByteArray>> m_config_files;
    QMap<QString, QList<QPair<QString, QByteArray>>> m_source_files;
};

#endif // ZEPATCHBUILDER_H
