#ifndef TAB_H
#define TAB_H

#include "flatbutton.h"

class Tabs;

// One button of a Tabs bar: text with an optional icon above it, dimmed while not active.
// A click makes it the bar's current tab.
class Tab : public FlatButton
{
    Q_OBJECT

public:
    explicit Tab(Tabs *parent);
    ~Tab() override;

    void setActive(bool state);
    bool isActive() const;

    QSize sizeHint() const override;

protected slots:
    void activateTab();

protected:
    void paintForeground(QPainter *painter) override;

private:
    Tabs *const m_tabs;
    bool m_active = false;
};

#endif // TAB_H
