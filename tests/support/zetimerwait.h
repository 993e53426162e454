#ifndef ZETIMERWAIT_H
#define ZETIMERWAIT_H

// Runs the event loop until every timer of this thread that is due within msecs of now has
// fired, however slowly the machine runs: a timer started now with that interval fires after
// them. The moment a check that something did not happen can be made: what such a timer was to
// do has been done by then. False when that moment did not come within bound_msecs.
//
//     sw.setChecked(true);
//     sw.setChecked(true);
//     QVERIFY(timers_due_have_fired(10));    // both deferred flips have been decided
//     QCOMPARE(spy.count(), 1);
bool timers_due_have_fired(int msecs, int bound_msecs = 20000);

#endif // ZETIMERWAIT_H
