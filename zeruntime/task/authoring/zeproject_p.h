#ifndef ZEPROJECT_P_H
#define ZEPROJECT_P_H

#include "zetask_saveproject.h"
#include "zeproject.h"

#include <QFileInfo>
#include <QMutex>
#include <QScopedPointer>
#include <QSettings>
#include <QSharedDataPointer>

#include <atomic>

namespace zemo {

struct ZeProject::Private
{
    QFileInfo project_file;
    QSharedDataPointer<ZeProjectData> data{new ZeProjectData};
    // Cleared by the saving task's thread while the editor's thread reads it.
    std::atomic<bool> modified{false};
    QSettings *settings = nullptr; // a child of the project
    QMutex mutex;
    QScopedPointer<ZeTask_SaveProject> save_task; // its one owner

    // Reads go through here: the non-const pointer would copy a shared record.
    const ZeProjectData &record() const { return *data.constData(); }
};

}

#endif // ZEPROJECT_P_H
