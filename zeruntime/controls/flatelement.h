#ifndef FLATELEMENT_H
#define FLATELEMENT_H

#include <QPushButton>
#include <QSharedDataPointer>

class FlatElementData;

// A small checkable card for one selectable item: icon at the left, the button's text as the
// title and a smaller second line beside it, on a rounded fill that tells the state. Title,
// icon, checked state, tool tip and font are the push button's own.
class FlatElement : public QPushButton
{
    Q_OBJECT

public:
    explicit FlatElement(QWidget *parent = nullptr);
    ~FlatElement() override;

    void set_subtext(const QString &subtext);
    QString subtext() const;
    void set_selectable(bool selectable);
    bool is_selectable() const;
    void set_shadow(bool shadow);
    bool has_shadow() const;

protected:
    bool event(QEvent *event) override;

private:
    void paint_card();

    QSharedDataPointer<FlatElementData> d;
};

#endif // FLATELEMENT_H
