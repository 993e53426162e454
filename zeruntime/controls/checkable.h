#ifndef CHECKABLE_H
#define CHECKABLE_H

#include <QAbstractButton>
#include <QScopedPointer>

class CheckablePrivate;

// The base of the kit's two-state buttons (CheckBox, RadioButton): an image per state that
// cross-fade, the text beside them and a ripple on each press. A mouse press toggles the
// button at once and emits mousepressed(), not pressed()/clicked(); the keyboard keeps the
// platform's behaviour. Colours come from the theme until an explicit colour is set, which
// switches all four to their explicit values (those never set stay at the theme's).
class Checkable : public QAbstractButton
{
    Q_OBJECT

public:
    enum LabelPosition {
        Left = 0,  // text at the left, icon at the right edge
        Right = 1, // icon at the left, text after it
    };
    Q_ENUM(LabelPosition)

    explicit Checkable(QWidget *parent = nullptr);
    ~Checkable() override;

    void setLabelPosition(LabelPosition position);
    LabelPosition labelPosition() const;

    void setTextAlignment(int alignment);
    int textAlignment() const;

    void setThemeColorsEnabled(bool value);
    bool themeColorsEnabled() const;

    void setCheckedColor(const QColor &color);
    QColor checkedColor() const;
    void setUncheckedColor(const QColor &color);
    QColor uncheckedColor() const;
    void setTextColor(const QColor &color);
    QColor textColor() const;
    void setDisabledColor(const QColor &color);
    QColor disabledColor() const;

    void setCheckedIcon(const QIcon &icon);
    QIcon checkedIcon() const;
    void setUncheckedIcon(const QIcon &icon);
    QIcon uncheckedIcon() const;

    void setIconSize(qreal size);
    qreal iconSize() const;

    void setSpacing(int spacing);
    int spacing() const;

    QSize sizeHint() const override;

    // Gives the states the current colours and recolours the icons at once.
    virtual void setupProperties();

signals:
    void mousepressed();

protected:
    Checkable(CheckablePrivate &d, QWidget *parent = nullptr);

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    const QScopedPointer<CheckablePrivate> d_ptr;
    Q_DECLARE_PRIVATE(Checkable)
};

#endif // CHECKABLE_H
