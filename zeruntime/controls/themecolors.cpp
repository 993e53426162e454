#include "themecolors.h"

#include "style.h"

bool ThemeColors::enabled() const
{
    return m_enabled;
}

bool ThemeColors::setEnabled(bool value)
{
    if (m_enabled == value)
        return false;
    m_enabled = value;
    return true;
}

void ThemeColors::set(QColor &role, const QColor &color)
{
    role = color;
    m_enabled = false;
}

bool ThemeColors::overrides(const QColor &role) const
{
    return !m_enabled && role.isValid();
}

QColor ThemeColors::resolve(const QColor &role, const QString &themeKey) const
{
    return overrides(role) ? role : Style::instance().themeColor(themeKey);
}
