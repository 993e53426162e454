#include "zetimerwait.h"

#include <QTest>
#include <QTimer>

bool timers_due_have_fired(int msecs, int bound_msecs)
{
    // Qt fires due timers in the order of their deadlines, and of their starts for equal ones.
    QTimer marker;
    marker.setSingleShot(true);
    marker.setTimerType(Qt::PreciseTimer);
    bool fired = false;
    QObject::connect(&marker, &QTimer::timeout, [&fired] { fired = true; });
    marker.start(msecs);
    return QTest::qWaitFor([&fired] { return fired; }, bound_msecs);
}
