#include "progressdelegate.h"

#include "progress.h"

ProgressDelegate::ProgressDelegate(Progress *parent)
    : QObject(parent)
    , m_progress(parent)
{
}

ProgressDelegate::~ProgressDelegate() = default;

void ProgressDelegate::setOffset(qreal offset)
{
    m_offset = offset;
    m_progress->update();
}
