#ifndef CIRCULARPROGRESSDELEGATE_H
#define CIRCULARPROGRESSDELEGATE_H

#include <QObject>

class CircularProgress;

// Carries the animated dash and rotation of a CircularProgress's ring; each write repaints it.
class CircularProgressDelegate : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qreal dashOffset WRITE setDashOffset READ dashOffset)
    Q_PROPERTY(qreal dashLength WRITE setDashLength READ dashLength)
    Q_PROPERTY(int angle WRITE setAngle READ angle)

public:
    explicit CircularProgressDelegate(CircularProgress *parent);
    ~CircularProgressDelegate() override;

    void setDashOffset(qreal offset);
    qreal dashOffset() const { return m_dashOffset; }
    void setDashLength(qreal length);
    qreal dashLength() const { return m_dashLength; }
    void setAngle(int angle);
    int angle() const { return m_angle; }

private:
    CircularProgress *const m_progress;
    qreal m_dashOffset = 0;
    qreal m_dashLength = 89;
    int m_angle = 0;
};

#endif // CIRCULARPROGRESSDELEGATE_H
