#include "zetestseam.h"

namespace zemo {

#ifdef ZE_TEST_SEAM_READS_ENVIRONMENT

namespace {

// Indexed by ZeTestSeam::Switch.
const char *const variables[] = {
    "ZEPILEX_TEST_REBOOT_WAIT_MSECS",
    "ZEPILEX_TEST_USER_RIGHTS_WAIT_MSECS",
    "ZEPILEX_TEST_CONFIG_COPY_LIMIT_BYTES",
    "ZEPILEX_TEST_FLOW_PAUSE_MSECS",
    "ZEPILEX_TEST_NOTICE_PAUSE_MSECS",
    "ZEPILEX_TEST_EXTRACT_STOP_AT",
    "ZEPILEX_TEST_LOAD_STOP_AT",
    "ZEPILEX_TEST_RIGHTS_CHILD_HOLDS",
    "ZEPILEX_TEST_KILL_AT_FLOW",
    "ZEPILEX_TEST_KILL_WAIT_MSECS",
    "ZEPILEX_TEST_DEVICE_PROBE_WAIT_MSECS",
    "ZEPILEX_TEST_UNATTENDED_WAIT_MSECS",
};
static_assert(sizeof variables / sizeof *variables == ZeTestSeam::UnattendedWait + 1, "one variable for each switch");

}

QString ZeTestSeam::text(Switch which)
{
    return qEnvironmentVariable(variables[which]);
}

#else

QString ZeTestSeam::text(Switch)
{
    return QString();
}

#endif

qint64 ZeTestSeam::lowered(Switch which, qint64 value)
{
    bool ok = false;
    const qint64 lowered = text(which).toLongLong(&ok);
    return ok && lowered >= 0 ? qMin(lowered, value) : value;
}

QString ZeTestSeam::stop_at_log(Switch which)
{
    return text(which);
}

bool ZeTestSeam::holds(Switch which)
{
    return !text(which).isEmpty();
}

int ZeTestSeam::kill_at_flow()
{
    bool ok = false;
    const int flow = text(KillAtFlow).toInt(&ok);
    return ok ? flow : -1;
}

}
