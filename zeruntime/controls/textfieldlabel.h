#ifndef TEXTFIELDLABEL_H
#define TEXTFIELDLABEL_H

#include <QColor>
#include <QPointF>
#include <QWidget>

class TextField;

// The floating label of a TextField: a layer over the whole field that draws the label text
// at an offset the field's state machine animates (resting inside the field or raised above
// the text).
class TextFieldLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal scale WRITE setScale READ scale)
    Q_PROPERTY(QPointF offset WRITE setOffset READ offset)
    Q_PROPERTY(QColor color WRITE setColor READ color)

public:
    explicit TextFieldLabel(TextField *parent);
    ~TextFieldLabel() override;

    void setScale(qreal scale);
    qreal scale() const { return m_scale; }
    void setOffset(const QPointF &offset);
    QPointF offset() const { return m_offset; }
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextField *const m_field;
    qreal m_scale = 1;
    QPointF m_offset = QPointF(0, 26);
    QColor m_color;
};

#endif // TEXTFIELDLABEL_H
