#ifndef SNACKBARSTATEMACHINE_H
#define SNACKBARSTATEMACHINE_H

#include <QStateMachine>

class Snackbar;
class QTimer;

// Slides a Snackbar's box in and out (offset 1 is out of sight below the edge, 0 fully up)
// and times how long a message stays.
class SnackbarStateMachine : public QStateMachine
{
    Q_OBJECT
    Q_PROPERTY(qreal offset WRITE setOffset READ offset)

public:
    explicit SnackbarStateMachine(Snackbar *snackbar);
    ~SnackbarStateMachine() override;

    void setOffset(qreal offset);
    qreal offset() const { return m_offset; }

    QTimer *timer() const { return m_timer; }

public slots:
    // Sends the message on screen away (or brings one up when none is shown).
    void progress();

protected slots:
    void snackbarShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Snackbar *const m_snackbar;
    QTimer *const m_timer;
    qreal m_offset = 1;
};

#endif // SNACKBARSTATEMACHINE_H
