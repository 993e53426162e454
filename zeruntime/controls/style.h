#ifndef STYLE_H
#define STYLE_H

#include <QColor>
#include <QCommonStyle>
#include <QScopedPointer>

class StyleData;
class Theme;

// The kit's process-wide widget style and owner of its one Theme. Kit widgets install
// Style::instance() as their style and read every colour through themeColor() when they paint;
// views use it too when they want a kit colour (for example "warning").
class Style : public QCommonStyle
{
    Q_OBJECT

public:
    static Style &instance();

    // The style becomes the theme's parent; a theme set before stays its child until the style goes.
    void setTheme(Theme *theme);
    QColor themeColor(const QString &key) const;

private:
    Style();
    ~Style() override;

    QScopedPointer<StyleData> d;
};

#endif // STYLE_H
