#ifndef THEMECOLORS_H
#define THEMECOLORS_H

#include <QColor>
#include <QString>

// The colour roles of a kit widget. Each role follows the theme until the widget is given
// colours of its own: setting any role's colour switches the widget's theme colours off, and
// from then on every role that has a colour of its own uses it, while a role never given one
// keeps following the theme. Switching the theme colours back on brings the theme back
// everywhere and keeps the set colours for a later switch off.
//
//     void Badge::setTextColor(const QColor &color) { d->colors.set(d->textColor, color); update(); }
//     QColor Badge::textColor() const { return d->colors.resolve(d->textColor, QStringLiteral("canvas")); }
class ThemeColors
{
public:
    bool enabled() const;
    // False when the value was in force already, and the widget has nothing to refresh.
    bool setEnabled(bool value);

    // Gives the role its own colour and switches the theme colours off.
    void set(QColor &role, const QColor &color);
    // Whether the role's own colour is in force.
    bool overrides(const QColor &role) const;
    // The role's own colour while it is in force, else the theme's colour of the key.
    QColor resolve(const QColor &role, const QString &themeKey) const;

private:
    bool m_enabled = true;
};

#endif // THEMECOLORS_H
