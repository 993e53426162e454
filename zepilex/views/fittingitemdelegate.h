#ifndef FITTINGITEMDELEGATE_H
#define FITTINGITEMDELEGATE_H

#include <QStyledItemDelegate>

class QListView;

// Keeps a list's entries as wide as its viewport at most, so that a long entry is elided as
// the list's text elide mode says instead of widening every entry past the list's edge,
// where its end is cut off. The list relays its entries out as it is resized.
//
//     list->setItemDelegate(new FittingItemDelegate(list));
class FittingItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit FittingItemDelegate(QListView *list);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QListView *list;
};

#endif // FITTINGITEMDELEGATE_H
