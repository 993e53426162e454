#include "fittingitemdelegate.h"

#include <QListView>

FittingItemDelegate::FittingItemDelegate(QListView *list)
    : QStyledItemDelegate(list)
    , list(list)
{
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setResizeMode(QListView::Adjust);
}

QSize FittingItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(qMin(size.width(), list->viewport()->width()));
    return size;
}
