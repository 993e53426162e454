#ifndef ZETASK_LOADPATCH_H
#define ZETASK_LOADPATCH_H

#include "zetask.h"

#include <QScopedPointer>
#include <QSharedPointer>
#include <QString>

class QFile;
class QJsonObject;

namespace zemo {

class ZePatch;

// Opens a patch: a native patch directory (free data, project data decrypted with the patch
// key, archives verified against the patch's digest) or a legacy patch file.
//
// Construct with the path and the key (empty is a valid key), start, wait for the thread, then
// take patch(). A null patch means the path could not be opened (code non-zero, message says
// why); a patch may come back locked (ZePatch::unlocked() false) when the key is wrong or the
// archives fail their check, and the message then says why as well.
class ZeTask_LoadPatch : public ZeTask
{
    Q_OBJECT

public:
    ZeTask_LoadPatch(const QString &path, const QString &key, QObject *parent = nullptr);
    ~ZeTask_LoadPatch() override;

    // Before start().
    void set_key(const QString &key);
    QSharedPointer<ZePatch> patch() const;

protected:
    void run() override;

private:
    // Each returns true on success; on a failure it stores the reason in message. An
    // interrupted loader has finished the task itself.
    bool load_native_patch(QString &message, QString &suggestion);
    bool load_pp_patch(QString &message, QString &suggestion);
    // Reads the decrypted project data into the patch and checks its file names and archives.
    bool load_project_data(ZePatch &patch, const QJsonObject &object, QString &message);
    // Opens a part of the native patch (never a link, a FIFO or a device); on a failure the
    // message says why.
    bool open_part(QFile &file, const QString &path, QString &message);
    // False (and the task finished with the terminated code) once quit() was called.
    bool check();

    struct Private;
    QScopedPointer<Private> d;
};

}

#endif
