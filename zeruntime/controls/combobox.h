#ifndef COMBOBOX_H
#define COMBOBOX_H

#include <QComboBox>
#include <QIcon>
#include <QPixmap>
#include <QPointer>

class QListView;

// A flat drop-down list: a translucent rounded field with the current text and a small arrow,
// whose popup marks the current item with a check icon. Add items through addItem so that the
// first one starts marked.
class ComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboBox(QWidget *parent = nullptr);
    ~ComboBox() override;

    void addItem(const QString &text, const QVariant &userData = QVariant());

    // The index whose item carries the check icon.
    int checkedIndex() const;

public slots:
    void onCurrentIndexChanged(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showPopup() override;

private:
    int markedIndex = 0;
    QIcon uncheckedIcon;
    QIcon checkedIcon;
    QPixmap arrow;
    QPointer<QListView> listView;
};

#endif // COMBOBOX_H
