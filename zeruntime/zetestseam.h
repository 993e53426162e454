#ifndef ZETESTSEAM_H
#define ZETESTSEAM_H

#include <QString>
#include <QtGlobal>

namespace zemo {

// What a test may change in a run of the program: a shorter wait, a lower limit, a stop or a
// kill at a chosen moment. The program runs as root, so its shipped build answers every
// question with the program's own value and reads nothing from anywhere; only the test build
// of this one file (linked into the test programs and the tests' copy of the program) reads the
// answers from the environment. A program linked with neither build does not link.
//
//     msleep(ZeTestSeam::lowered(ZeTestSeam::FlowPause, 1000));
//     if (ZeTestSeam::kill_at_flow() == flow) ...
class ZeTestSeam
{
public:
    enum Switch {
        RebootWait,
        UserRightsWait,
        ConfigCopyLimit,
        FlowPause,
        NoticePause,
        ExtractStopAt,
        LoadStopAt,
        RightsChildHolds,
        KillAtFlow,
        KillWait,
        DeviceProbeWait,
        UnattendedWait,
    };

    // The wait or limit `value`, or a smaller one the test asks for; never a larger one.
    static qint64 lowered(Switch which, qint64 value);
    // The start of the log line at which the process stops itself; empty for none.
    static QString stop_at_log(Switch which);
    // Whether the test asks for that hold.
    static bool holds(Switch which);
    // The installation flow at whose start the installer's process group is killed; -1 for none.
    static int kill_at_flow();

private:
    // The test's text for the switch; always empty in the shipped build.
    static QString text(Switch which);
};

}

#endif // ZETESTSEAM_H
