#ifndef ZETASK_PARSEPACKAGE_H
#define ZETASK_PARSEPACKAGE_H

#include "zetask.h"
#include "model/zepackagedata.h"

#include <QMap>
#include <QScopedPointer>
#include <QStringList>

namespace zemo {

// Decodes a list of Debian package files into package records in a thread of its own. Each
// file is announced at once, decoded or skipped, so that a package list can fill while the
// task runs; the records are kept under the path they came from. A file that cannot be read
// never stops the run: the task ends with 0 once every path was tried, -1 for an empty list.
// Read results() after the thread has finished.
class ZeTask_ParsePackage : public ZeTask
{
    Q_OBJECT

public:
    explicit ZeTask_ParsePackage(const QStringList &filepaths, QObject *parent = nullptr);
    ~ZeTask_ParsePackage() override;

    QStringList file_paths() const;
    QMap<QString, ZePackageData> results() const;
    // A default record with found set to false when the path was not decoded; found is left
    // alone otherwise, so the caller sets it to true beforehand.
    ZePackageData package(const QString &filepath, bool *found) const;

signals:
    void package_parse_succ(const QString &filepath, const zemo::ZePackageData &data);
    void package_parse_fail(const QString &filepath, const QString &err);

protected:
    void run() override;

private:
    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZETASK_PARSEPACKAGE_H
