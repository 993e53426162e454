#ifndef REBOOTWATCH_H
#define REBOOTWATCH_H

#include <QObject>
#include <QTemporaryDir>
#include <QTimer>

class MessageBox;

// The wait for a restart of the system that the user asked for. The restart command runs,
// after a delay, from a shell started detached, so that closing the program does not stop it;
// the box that waits learns when the restart is not coming (the shell cannot start, the
// command fails or is missing, or the system is still up after the wait) and then says so,
// advises restarting by hand, and gets a Close button that Escape clicks too.
//
//     MessageBox box(MessageBox::Success, tr("Rollback Successful"), ..., {}, this);
//     RebootWatch watch(&box);
//     watch.start(5);
//     box.exec();
class RebootWatch : public QObject
{
    Q_OBJECT

public:
    explicit RebootWatch(MessageBox *box);

    // False, with the advice already in the box, when the shell could not be started.
    bool start(int delay_secs);

private:
    void read_status();
    void advise(const QString &advice);

    MessageBox *box;
    QTemporaryDir status_dir;
    QTimer status_timer;
    QTimer wait_timer;
};

#endif // REBOOTWATCH_H
