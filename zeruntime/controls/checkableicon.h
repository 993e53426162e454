#ifndef CHECKABLEICON_H
#define CHECKABLEICON_H

#include <QColor>
#include <QIcon>
#include <QWidget>

class Checkable;

// One of the two images of a check box or radio button, recoloured to one colour. It covers
// its whole button and lets every click through; the button's states drive its colour, size
// and opacity.
class CheckableIcon : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(qreal iconSize READ iconSize WRITE setIconSize)
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)

public:
    CheckableIcon(const QIcon &icon, Checkable *parent);
    ~CheckableIcon() override;

    QSize sizeHint() const override;

    void setIcon(const QIcon &icon);
    QIcon icon() const { return m_icon; }

    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    void setIconSize(qreal size);
    qreal iconSize() const { return m_iconSize; }

    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Checkable *const m_checkable;
    QColor m_color = Qt::black;
    QIcon m_icon;
    qreal m_iconSize = 16;
    qreal m_opacity = 1;
};

#endif // CHECKABLEICON_H
