#ifndef AUTOCOMPLETE_H
#define AUTOCOMPLETE_H

#include "textfield.h"

class AutoCompletePrivate;

// A TextField that proposes, while the user types, every candidate containing the typed text
// (ignoring case) in a menu right under the field, one flat button a proposal. Clicking one
// copies it into the field and emits itemSelected(). Only user edits search; setText() does not.
class AutoComplete : public TextField
{
    Q_OBJECT

public:
    explicit AutoComplete(QWidget *parent = nullptr);
    ~AutoComplete() override;

    // Takes effect at the next edit.
    void setDataSource(const QStringList &data);
    QStringList dataSource() const;

signals:
    void itemSelected(const QString &text);

public slots:
    void updateResults(const QString &text);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Q_DECLARE_PRIVATE(AutoComplete)
};

#endif // AUTOCOMPLETE_H
