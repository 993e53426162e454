#ifndef ZEPRIVATEDIRECTORY_H
#define ZEPRIVATEDIRECTORY_H

#include <QScopedPointer>
#include <QString>

namespace zemo {

// A scratch directory of one task run in the system temporary directory (or in the directory
// given), readable by its owner only (0700), removed with everything in it when the object goes. What is unpacked
// there comes from packages, so it is removed by the forced removal, which never follows the
// tree's links and copes with the modes and attributes a package gives its files.
//
//     ZePrivateDirectory directory(QStringLiteral("zemo-changelog"));
//     if (!directory.is_valid()) { finish(-3, ...); return; }
//     dpkg.run(program, {"-x", "--", deb, directory.path()}, environment);
class ZePrivateDirectory
{
public:
    explicit ZePrivateDirectory(const QString &prefix, const QString &parent = QString());
    ~ZePrivateDirectory();
    ZePrivateDirectory(const ZePrivateDirectory &) = delete;
    ZePrivateDirectory &operator=(const ZePrivateDirectory &) = delete;

    bool is_valid() const;
    QString path() const;

private:
    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZEPRIVATEDIRECTORY_H
