#ifndef FLOWLAYOUT_H
#define FLOWLAYOUT_H

#include <QLayout>
#include <QList>
#include <QStyle>

// A layout that places its items left to right in their preferred sizes and opens a new row
// when the next item would cross the right edge; its height follows from the width it gets.
// A negative spacing is taken from the surroundings (parent widget's style or parent layout).
class FlowLayout : public QLayout
{
    Q_OBJECT

public:
    FlowLayout(QWidget *parent, int margin, int hSpacing = -1, int vSpacing = -1);
    explicit FlowLayout(int margin, int hSpacing = -1, int vSpacing = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    int horizontalSpacing() const;
    int verticalSpacing() const;

private:
    int arrangeItems(const QRect &rect, bool measureOnly) const;
    int defaultSpacing(QStyle::PixelMetric metric) const;

    QList<QLayoutItem *> items;
    int hSpace;
    int vSpace;
};

#endif // FLOWLAYOUT_H
