#ifndef TOGGLETHUMB_H
#define TOGGLETHUMB_H

#include <QColor>
#include <QWidget>

class Toggle;

// The round thumb of a Toggle, with a drop shadow. It fills the toggle less 8 pixels on every
// side and places its circle by shift: 0 at the off end, 1 at the on end.
class ToggleThumb : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal shift WRITE setShift READ shift)
    Q_PROPERTY(QColor thumbColor WRITE setThumbColor READ thumbColor)

public:
    explicit ToggleThumb(Toggle *parent);
    ~ToggleThumb() override;

    void setShift(qreal shift);
    qreal shift() const { return m_shift; }

    // In pixels along the track.
    qreal offset() const { return m_offset; }

    void setThumbColor(const QColor &color);
    QColor thumbColor() const { return m_thumbColor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateOffset();

    Toggle *const m_toggle;
    QColor m_thumbColor;
    qreal m_shift = 0;
    qreal m_offset = 0;
};

#endif // TOGGLETHUMB_H
