#include "scriptedtask.h"

ScriptedTask::ScriptedTask(const QString &name, Script script, QObject *parent)
    : ZeTask(name, parent)
    , m_script(std::move(script))
{
}

void ScriptedTask::set_script(Script script)
{
    m_script = std::move(script);
}

void ScriptedTask::run()
{
    if (m_script)
        m_script(*this);
}
