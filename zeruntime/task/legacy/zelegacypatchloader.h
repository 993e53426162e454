#ifndef ZELEGACYPATCHLOADER_H
#define ZELEGACYPATCHLOADER_H

#include <QCoreApplication>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QString>

namespace zemo {

class ZePatch;
class ZeTask;

// Opens a legacy patch file for the loading task and builds an unlocked patch from its tree:
// a ".pp" is mounted read-only (or, when it is no image, unpacked) into a private directory
// named after this process, which the runtime unmounts and removes at exit (and a later start,
// should the process be killed), always from the file that was opened and checked, and an
// image from a copy only root can reach when users other than root may write to that file (once
// the room it needs was found); a ".pprom" is the declaration of the tree it lies in, which
// must lie in a folder that no user but root and its owner may change, and of which what
// the patch is gets copied into such a private directory (the declaration, the texts the load
// reads, the enabling controller, the module directories with all they hold), once the room
// it needs there was found: what the installation later reads and runs as root is that copy.
// The tree's module directories become groups, their ".deb" files packages.
//
//     ZeLegacyPatchLoader loader(task);          // logs to the task, polls its interruption
//     const int code = loader.load(path, message);
//     if (code == 0) patch = loader.patch();
//
// Nothing is taken from outside the tree: links are never followed, and the declaration's
// texts are only data.
class ZeLegacyPatchLoader
{
    Q_DECLARE_TR_FUNCTIONS(ZeLegacyPatchLoader)

public:
    // Results of load() besides 0 (loaded) and 1 (refused, message says why); the task's
    // terminated code comes back when it was asked to stop.
    static constexpr int no_temporary_directory = -4;

    explicit ZeLegacyPatchLoader(ZeTask *task);
    ~ZeLegacyPatchLoader();

    int load(const QString &path, QString &message);
    // The patch of a successful load, owned by the task's creator thread; null otherwise.
    QSharedPointer<ZePatch> patch() const;

private:
    Q_DISABLE_COPY(ZeLegacyPatchLoader)
    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZELEGACYPATCHLOADER_H
