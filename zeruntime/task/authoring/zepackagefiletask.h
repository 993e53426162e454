#ifndef ZEPACKAGEFILETASK_H
#define ZEPACKAGEFILETASK_H

#include "zetask.h"

#include <QScopedPointer>
#include <QStringList>

#include <memory>

namespace zemo {

class ZePrivateDirectory;
class ZeTaskProcess;

// Base of the authoring tasks that read something out of one ".deb" file (its change log,
// its debconf templates). It keeps the file's path, trimmed, and gives run() the steps they
// share: the opening checks with the private directory the package is unpacked into, and
// the commands run on the package.
class ZePackageFileTask : public ZeTask
{
    Q_OBJECT

public:
    ~ZePackageFileTask() override;

protected:
    ZePackageFileTask(const QString &name, const QString &filepath, QObject *parent);

    // The opening steps of run(): logs the start, checks the file and makes the private
    // directory. Null, with the result settled, when the path is empty (-1), names nothing
    // (-2), or no directory can be made (-3).
    std::unique_ptr<ZePrivateDirectory> prepare_package(const QString &directory_prefix);
    // Absolute: after "--", a package file named like an option stays a file.
    QString package_path() const;
    // Runs the command and returns whether it exited with 0; otherwise the result is settled:
    // -254 after an interruption, else the code and message given. With log_output false the
    // standard output is data and stays out of the log; the standard error goes in either way.
    bool run_step(ZeTaskProcess &process, bool log_output, const QString &program, const QStringList &arguments,
                  int code, const QString &message);

private:
    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZEPACKAGEFILETASK_H
