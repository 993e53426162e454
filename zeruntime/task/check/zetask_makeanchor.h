#ifndef ZETASK_MAKEANCHOR_H
#define ZETASK_MAKEANCHOR_H

#include "model/zeanchordata.h"
#include "zetask.h"

#include <QSharedPointer>

namespace zemo {

class ZeTask_MakeAnchorPrivate;

// Takes a snapshot of the running system (ZeAnchorData). Switch the dpkg database off with
// set_skip_dpkg_database when only the OS identity is needed, start the task, wait for its
// thread, and read anchor_data() when code() is 0.
class ZeTask_MakeAnchor : public ZeTask
{
    Q_OBJECT

public:
    explicit ZeTask_MakeAnchor(QObject *parent = nullptr);
    ~ZeTask_MakeAnchor() override;

    // Ignored while the task runs.
    void set_skip_dpkg_database(bool skip);
    bool skip_dpkg_database() const;
    ZeAnchorData anchor_data() const;

protected:
    void run() override;

private:
    QSharedPointer<ZeTask_MakeAnchorPrivate> d;
};

} // namespace zemo

#endif // ZETASK_MAKEANCHOR_H
