#include "flowlayout.h"

#include <QApplication>
#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent)
    , hSpace(hSpacing)
    , vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::FlowLayout(int margin, int hSpacing, int vSpacing)
    : hSpace(hSpacing)
    , vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    items.append(item);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

QSize FlowLayout::minimumSize() const
{
    QSize size(-1, -1);
    for (const QLayoutItem *item : items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrangeItems(rect, false);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < items.size() ? items.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < items.size() ? items.takeAt(index) : nullptr;
}

int FlowLayout::count() const
{
    return items.size();
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrangeItems(QRect(0, 0, width, 0), true);
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

int FlowLayout::horizontalSpacing() const
{
    return hSpace >= 0 ? hSpace : defaultSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const
{
    return vSpace >= 0 ? vSpace : defaultSpacing(QStyle::PM_LayoutVerticalSpacing);
}

int FlowLayout::defaultSpacing(QStyle::PixelMetric metric) const
{
    QObject *owner = parent();
    if (!owner)
        return -1;
    if (owner->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(owner);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    return static_cast<QLayout *>(owner)->spacing();
}

int FlowLayout::arrangeItems(const QRect &rect, bool measureOnly) const
{
    const QWidget *host = parentWidget();
    const int hostWidth = host ? host->width() : 0;
    const QMargins margins = contentsMargins();
    const int x0 = rect.x() + margins.left();
    const int right = rect.right() - margins.right();
    int x = x0;
    int y = rect.y() + margins.top();
    int lineHeight = 0;

    for (QLayoutItem *item : items) {
        const QSize hint = item->sizeHint();
        // An item without a widget (spacer, nested layout) has no style of its own: it
        // spaces like the widget the layout sits on.
        const QWidget *styled = item->widget() ? item->widget() : host;
        const QStyle *style = styled ? styled->style() : QApplication::style();
        int sx = horizontalSpacing();
        if (sx == -1)
            sx = style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
        int sy = verticalSpacing();
        if (sy == -1)
            sy = style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Vertical);

        int nextX = x + hint.width() + sx;
        if (x + hint.width() > right && lineHeight != 0) {
            x = x0;
            y = y + lineHeight + sy;
            nextX = x0 + hint.width() + sx;
            lineHeight = 0;
        }

        if (!measureOnly) {
            int width = hint.width();
            // Without a widget to fit into there is nothing to narrow the item to.
            if (host && hostWidth < margins.left() + width + margins.right())
                width = hostWidth - margins.left() - margins.right();
            item->setGeometry(QRect(QPoint(x, y), QSize(width, hint.height())));
        }

        x = nextX;
        lineHeight = qMax(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y() + margins.bottom();
}
