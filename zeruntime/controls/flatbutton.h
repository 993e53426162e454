#ifndef FLATBUTTON_H
#define FLATBUTTON_H

#include <QPushButton>
#include <QScopedPointer>

#include "buttonrole.h"

class FlatButtonPrivate;
class QPainter;

enum ButtonPreset {
    PlainPreset = 0,
    CheckablePreset = 1,
};

enum RipplePlacement {
    RippleAtCenter = 0,
    RippleAtPress = 1,
    RippleOff = 2,
};

enum IconPlacement {
    IconLeft = 0,
    IconRight = 1,
};

// What the hover overlay is painted with: nothing, the button's own fill, or the theme's
// "hover" shade.
enum OverlayMode {
    OverlayNone = 0,
    OverlayFill = 1,
    OverlayHover = 2,
};

// The kit's push button: a fill in its role's colour, a hover overlay, a checked overlay that
// grows from the top, an optional focus halo, elided text with an optional tinted icon and a
// ripple on each press, clipped to a rounded rectangle. Colours come from the theme by role
// until an explicit colour is set; setRole() switches the theme colours back on.
class FlatButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QColor foregroundColor WRITE setForegroundColor READ foregroundColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)
    Q_PROPERTY(QColor overlayColor WRITE setOverlayColor READ overlayColor)
    Q_PROPERTY(QColor disabledForegroundColor WRITE setDisabledForegroundColor READ disabledForegroundColor)
    Q_PROPERTY(QColor disabledBackgroundColor WRITE setDisabledBackgroundColor READ disabledBackgroundColor)
    Q_PROPERTY(qreal fontSize WRITE setFontSize READ fontSize)

public:
    explicit FlatButton(QWidget *parent = nullptr, ButtonPreset preset = PlainPreset);
    explicit FlatButton(const QString &text, QWidget *parent = nullptr, ButtonPreset preset = PlainPreset);
    FlatButton(const QString &text, ButtonRole role, QWidget *parent = nullptr, ButtonPreset preset = PlainPreset);
    ~FlatButton() override;

    void applyPreset(ButtonPreset preset);

    void setThemeColorsEnabled(bool value);
    bool themeColorsEnabled() const;

    void setRole(ButtonRole role);
    ButtonRole role() const;

    void setForegroundColor(const QColor &color);
    QColor foregroundColor() const;
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;
    void setOverlayColor(const QColor &color);
    QColor overlayColor() const;
    void setDisabledForegroundColor(const QColor &color);
    QColor disabledForegroundColor() const;
    void setDisabledBackgroundColor(const QColor &color);
    QColor disabledBackgroundColor() const;

    void setFontSize(qreal size);
    qreal fontSize() const;

    void setHaloEnabled(bool value);
    bool isHaloEnabled() const;

    void setOverlayMode(OverlayMode mode);
    OverlayMode overlayMode() const;

    void setRipplePlacement(RipplePlacement placement);
    RipplePlacement ripplePlacement() const;

    void setIconPlacement(IconPlacement placement);
    IconPlacement iconPlacement() const;

    void setCornerRadius(qreal radius);
    qreal cornerRadius() const;

    void setFillMode(Qt::BGMode mode);
    Qt::BGMode fillMode() const;

    void setBaseOpacity(qreal opacity);
    qreal baseOpacity() const;

    void setFixedRippleRadiusEnabled(bool value);
    bool isFixedRippleRadiusEnabled() const;
    void setFixedRippleRadius(qreal radius);
    qreal fixedRippleRadius() const;

    void setTextAlignment(Qt::Alignment alignment);
    Qt::Alignment textAlignment() const;

    // These keep the checked overlay in step with the state; they hide QAbstractButton's.
    void setCheckable(bool value);
    void setChecked(bool value);

    QSize sizeHint() const override;

signals:
    void rclicked();

protected:
    FlatButton(FlatButtonPrivate &d, QWidget *parent, ButtonPreset preset = PlainPreset);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void checkStateSet() override;

    virtual void paintBackground(QPainter *painter);
    virtual void paintHalo(QPainter *painter);
    virtual void paintForeground(QPainter *painter);
    virtual void updateClipPath();

    const QScopedPointer<FlatButtonPrivate> d_ptr;

private:
    Q_DECLARE_PRIVATE(FlatButton)
};

#endif // FLATBUTTON_H
