#ifndef TOGGLE_H
#define TOGGLE_H

#include <QAbstractButton>
#include <QColor>
#include <QScopedPointer>

class ToggleData;

// The kit's on/off switch: a checkable button drawn as a rounded track with a round thumb that
// slides to the other end on every toggle (from the user or from code), with a ripple on the
// thumb. Horizontal by default. Colours come from the theme until one is set explicitly.
class Toggle : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QColor disabledColor WRITE setDisabledColor READ disabledColor)
    Q_PROPERTY(QColor activeColor WRITE setActiveColor READ activeColor)
    Q_PROPERTY(QColor inactiveColor WRITE setInactiveColor READ inactiveColor)
    Q_PROPERTY(QColor trackColor WRITE setTrackColor READ trackColor)

public:
    explicit Toggle(QWidget *parent = nullptr);
    ~Toggle() override;

    void setThemeColorsEnabled(bool value);
    bool themeColorsEnabled() const;

    void setDisabledColor(const QColor &color);
    QColor disabledColor() const;
    void setActiveColor(const QColor &color);
    QColor activeColor() const;
    void setInactiveColor(const QColor &color);
    QColor inactiveColor() const;
    void setTrackColor(const QColor &color);
    QColor trackColor() const;

    // The track and the thumb follow at the next move or resize.
    void setOrientation(Qt::Orientation orientation);
    Qt::Orientation orientation() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QScopedPointer<ToggleData> d;
};

#endif // TOGGLE_H
