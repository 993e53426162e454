#include "circularprogressdelegate.h"

#include "circularprogress.h"

CircularProgressDelegate::CircularProgressDelegate(CircularProgress *parent)
    : QObject(parent)
    , m_progress(parent)
{
}

CircularProgressDelegate::~CircularProgressDelegate() = default;

void CircularProgressDelegate::setDashOffset(qreal offset)
{
    m_dashOffset = offset;
    m_progress->update();
}

void CircularProgressDelegate::setDashLength(qreal length)
{
    m_dashLength = length;
    m_progress->update();
}

void CircularProgressDelegate::setAngle(int angle)
{
    m_angle = angle;
    m_progress->update();
}
