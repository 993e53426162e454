#ifndef TABS_H
#define TABS_H

#include <QColor>
#include <QIcon>
#include <QScopedPointer>
#include <QWidget>

#include "flatbutton.h"

class Tab;
class TabsData;

// A horizontal tab bar: a row of Tab buttons, one of them current, with an ink bar that glides
// under the newly chosen tab. It emits currentChanged() and leaves what to show to the caller.
// Colours set on the bar recolour the tabs it holds at that moment.
class Tabs : public QWidget
{
    Q_OBJECT

public:
    explicit Tabs(QWidget *parent = nullptr);
    ~Tabs() override;

    void addTab(const QString &text, const QIcon &icon = QIcon());

    void setCurrentTab(Tab *tab);
    void setCurrentTab(int index);
    int currentIndex() const;

    void setHaloEnabled(bool value);
    bool isHaloEnabled() const;

    void setRipplePlacement(RipplePlacement placement);
    RipplePlacement ripplePlacement() const;

    void setThemeColorsEnabled(bool value);
    bool themeColorsEnabled() const;

    void setInkColor(const QColor &color);
    QColor inkColor() const;
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;
    void setTextColor(const QColor &color);
    QColor textColor() const;

signals:
    void currentChanged(int index);

protected:
    void setTabActive(int index, bool active = true);
    void updateTabs();

private:
    QScopedPointer<TabsData> d;
};

#endif // TABS_H
