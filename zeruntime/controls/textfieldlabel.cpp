#include "textfieldlabel.h"

#include <QPainter>

#include "textfield.h"

TextFieldLabel::TextFieldLabel(TextField *parent)
    : QWidget(parent)
    , m_field(parent)
    , m_color(parent->labelColor())
{
    // It lies over the whole field: clicks, drags and the text cursor belong to the field.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font(QStringLiteral("Roboto"), int(parent->labelFontSize()), 57, false);
    font.setLetterSpacing(QFont::PercentageSpacing, 102);
    setFont(font);
}

TextFieldLabel::~TextFieldLabel() = default;

void TextFieldLabel::setScale(qreal scale)
{
    m_scale = scale;
    update();
}

void TextFieldLabel::setOffset(const QPointF &offset)
{
    m_offset = offset;
    update();
}

void TextFieldLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TextFieldLabel::paintEvent(QPaintEvent *)
{
    if (!m_field->hasLabel())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(m_scale, m_scale);
    painter.setPen(m_color);
    painter.setOpacity(1);
    painter.drawText(QPoint(int(m_offset.x() + 2), int(height() - 36 + m_offset.y())), m_field->label());
}
