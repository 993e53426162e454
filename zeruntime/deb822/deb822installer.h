#ifndef DEB822INSTALLER_H
#define DEB822INSTALLER_H

#include <QObject>
#include <QSharedDataPointer>
#include <QString>
#include <QStringView>

namespace zemo {

class Deb822InstallerPrivate;

// Debian version ordering for every package decision of the installer. All services are
// static: call Deb822Installer::compare_version (only its sign counts) or check_version.
// The maker's distribution words "dravi" and "tirn" compare as "ubuntu".
class Deb822Installer : public QObject
{
    Q_OBJECT

public:
    struct VersionParts
    {
        QString epoch;
        QString upstream;
        QString revision;
    };

    explicit Deb822Installer(QObject *parent = nullptr);
    ~Deb822Installer() override;

    static int compare_version(const QString &a, const QString &b);
    // relation is a ZeMetaType::LimitType; LUT_None and unknown values are never satisfied.
    static bool check_version(const QString &version, const QString &limit, int relation);
    static VersionParts split_version(const QString &version);
    static int compare_fragment(QStringView a, QStringView b);
    static int char_order(QChar c);

private:
    QSharedDataPointer<Deb822InstallerPrivate> d;
};

}

#endif
