#ifndef ICONBUTTON_H
#define ICONBUTTON_H

#include <QAbstractButton>
#include <QScopedPointer>

#include "buttonrole.h"

class IconButtonPrivate;

// A button that shows only its icon: a hover overlay fading in under the pointer, an optional
// highlight plate (also shown while checked) and an optional press ripple that may spread
// beyond the button. Overlay mode 0 draws no hover overlay, 1 (the default) the button's colour,
// any other the theme's "hover" shade; overlay shape 0 is an ellipse, 1 a rounded rectangle,
// 2 a plain rectangle.
class IconButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit IconButton(const QIcon &icon, QWidget *parent = nullptr);
    ~IconButton() override;

    void setThemeColorsEnabled(bool value);
    bool themeColorsEnabled() const;

    void setColor(const QColor &color);
    QColor color() const;
    void setDisabledColor(const QColor &color);
    QColor disabledColor() const;
    // Also switches the highlight plate on.
    void setHighlightColor(const QColor &color);
    QColor highlightColor() const;
    void setHighlighted(bool value);
    bool isHighlighted() const;

    void setRole(ButtonRole role);
    ButtonRole role() const;

    void setOverlayMode(int mode);
    int overlayMode() const;
    void setOverlayShape(int shape);
    int overlayShape() const;

    void setRippleEnabled(bool value);
    bool isRippleEnabled() const;

    QSize sizeHint() const override;

signals:
    void mouseEntered();

protected:
    IconButton(IconButtonPrivate &d, QWidget *parent = nullptr);

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    const QScopedPointer<IconButtonPrivate> d_ptr;

private:
    Q_DECLARE_PRIVATE(IconButton)
};

#endif // ICONBUTTON_H
