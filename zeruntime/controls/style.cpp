#include "style.h"

#include "theme.h"

class StyleData
{
public:
    explicit StyleData(Style *owner) : q(owner) {}

    Style *const q;
    Theme *theme = nullptr;
};

Style::Style()
    : d(new StyleData(this))
{
    setTheme(new Theme);
}

Style::~Style() = default;

Style &Style::instance()
{
    static Style style;
    return style;
}

void Style::setTheme(Theme *theme)
{
    // themeColor() relies on a theme being present at every paint.
    if (!theme)
        return;
    d->theme = theme;
    theme->setParent(this);
}

QColor Style::themeColor(const QString &key) const
{
    return d->theme->colorByKey(key);
}
