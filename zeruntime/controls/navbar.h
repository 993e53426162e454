#ifndef NAVBAR_H
#define NAVBAR_H

#include <QColor>
#include <QSet>
#include <QSharedDataPointer>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QPushButton;
class NavBarData;

// A row of text items of which at most one is checked, with a rounded highlight that slides
// under the checked item. current_item_changed carries the item's position in the list given,
// which the views use as the page index of a stacked widget.
class NavBar : public QWidget
{
    Q_OBJECT

public:
    explicit NavBar(QWidget *parent = nullptr);
    ~NavBar() override;

    QString current_item() const;
    // The button group's id of the checked item (-2, -3, ... in joining order), -1 for none.
    int current_index() const;

    void set_spacing(int spacing);
    void set_margin(int margin);
    void set_normal_colors(const QColor &text, const QColor &background);
    void set_checked_colors(const QColor &text, const QColor &highlight);
    // The width of every item whose text fits in it; a longer text widens its own item.
    void set_item_width(int width);

    void add_item(const QString &item);
    void remove_item(const QString &item);
    void clear_items();
    void set_items(const QStringList &items);
    void set_transparent_for_mouse_events(bool on);

public slots:
    void set_current_index(int index);
    void set_current_item(const QString &item);
    void move_to_next();
    void move_to_previous();

signals:
    void current_item_changed(int index, const QString &item);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *make_button(const QString &text);
    QPushButton *find_button(const QString &text) const;
    void fit_button(QPushButton *button) const;
    void follow_check(int id, bool checked);
    void slide_highlight_to(QAbstractButton *button);

    QSharedDataPointer<NavBarData> d;
    QHBoxLayout *layout;
    QButtonGroup *group;
    QSet<QPushButton *> buttons;
};

#endif // NAVBAR_H
