#include "dialogwindow.h"

#include <QLayout>
#include <QPainter>

#include "dialog.h"

DialogWindow::DialogWindow(Dialog *dialog, QWidget *parent)
    : QWidget(parent)
    , m_dialog(dialog)
{
}

DialogWindow::~DialogWindow() = default;

void DialogWindow::setOffset(int offset)
{
    QLayout *layout = m_dialog->layout();
    if (!layout)
        return;
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(margins.left(), margins.top(), margins.right(), offset);
}

int DialogWindow::offset() const
{
    const QLayout *layout = m_dialog->layout();
    return layout ? layout->contentsMargins().bottom() : 0;
}

void DialogWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::white));
    painter.drawRect(rect());
}
