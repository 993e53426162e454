#ifndef ZETASK_LOADPACKAGECHANGELOG_H
#define ZETASK_LOADPACKAGECHANGELOG_H

#include "task/zetask.h"

#include <QScopedPointer>

namespace zemo {

class ZeTaskProcess;

// Reads the Debian change log of one ".deb" file for the authoring program: dpkg names the
// package and unpacks it into a private directory, and zcat opens its
// "usr/share/doc/<package>/changelog.Debian.gz". Construct it with the path, start it, and
// once its thread has finished read code() and changelog(); a package without a change log
// (or with an empty one) ends with 0 and an empty text.
class ZeTask_LoadPackageChangeLog : public ZeTask
{
    Q_OBJECT

public:
    explicit ZeTask_LoadPackageChangeLog(const QString &filepath, QObject *parent = nullptr);
    ~ZeTask_LoadPackageChangeLog() override;

    QString changelog() const;

protected:
    void run() override;

private:
    // Runs the command and returns whether it exited with 0; otherwise the result is settled:
    // -254 after an interruption, else the code and message given. With log_output false the
    // standard output is data and stays out of the log; the standard error goes in either way.
    bool run_step(ZeTaskProcess &process, bool log_output, const QString &program, const QStringList &arguments,
                  int code, const QString &message);

    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZETASK_LOADPACKAGECHANGELOG_H
