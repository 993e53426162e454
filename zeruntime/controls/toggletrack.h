#ifndef TOGGLETRACK_H
#define TOGGLETRACK_H

#include <QColor>
#include <QWidget>

class Toggle;

// The rounded track of a Toggle; it covers the whole toggle.
class ToggleTrack : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor trackColor WRITE setTrackColor READ trackColor)

public:
    explicit ToggleTrack(Toggle *parent);
    ~ToggleTrack() override;

    void setTrackColor(const QColor &color);
    QColor trackColor() const { return m_trackColor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Toggle *const m_toggle;
    QColor m_trackColor;
};

#endif // TOGGLETRACK_H
