#ifndef PROGRESSDELEGATE_H
#define PROGRESSDELEGATE_H

#include <QObject>

class Progress;

// Carries the animated offset of a Progress's sliding fill; each write repaints the bar.
class ProgressDelegate : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qreal offset WRITE setOffset READ offset)

public:
    explicit ProgressDelegate(Progress *parent);
    ~ProgressDelegate() override;

    void setOffset(qreal offset);
    qreal offset() const { return m_offset; }

private:
    Progress *const m_progress;
    qreal m_offset = 0;
};

#endif // PROGRESSDELEGATE_H
