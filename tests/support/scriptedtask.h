#ifndef SCRIPTEDTASK_H
#define SCRIPTEDTASK_H

#include "zetask.h"

#include <functional>

// A task whose run() is a function given by the test, with the protected operations of the
// base class opened up so that the function can call them.
class ScriptedTask : public zemo::ZeTask
{
public:
    using Script = std::function<void(ScriptedTask &)>;

    explicit ScriptedTask(const QString &name, Script script = Script(), QObject *parent = nullptr);

    void set_script(Script script);

    using ZeTask::finish;
    using ZeTask::forward_child_log;
    using ZeTask::report_append;
    using ZeTask::report_append_list;
    using ZeTask::run_child_task;
    using ZeTask::set_progress;
    using ZeTask::write_log_entry;

protected:
    void run() override;

private:
    Script m_script;
};

#endif
