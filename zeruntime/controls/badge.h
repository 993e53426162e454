#ifndef BADGE_H
#define BADGE_H

#include <QColor>
#include <QIcon>
#include <QScopedPointer>

#include "overlaywidget.h"

class BadgeData;

// A small circle with a short text or an icon, laid over its parent: centred on it and moved
// by relativePosition(). It never takes the mouse.
class Badge : public OverlayWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor textColor WRITE setTextColor READ textColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)
    Q_PROPERTY(QPointF relativePosition WRITE setRelativePosition READ relativePosition)

public:
    explicit Badge(QWidget *parent = nullptr);
    explicit Badge(const QIcon &icon, QWidget *parent = nullptr);
    explicit Badge(const QString &text, QWidget *parent = nullptr);
    ~Badge() override;

    QSize sizeHint() const override;

    void setRelativePosition(const QPointF &pos);
    void setRelativePosition(qreal x, qreal y);
    QPointF relativePosition() const;
    void setRelativeXPosition(qreal x);
    qreal relativeXPosition() const;
    void setRelativeYPosition(qreal y);
    qreal relativeYPosition() const;

    void setThemeColorsEnabled(bool value);
    bool themeColorsEnabled() const;

    void setTextColor(const QColor &color);
    QColor textColor() const;
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

    // Setting a text drops the icon; setting an icon keeps the text but shows the icon.
    void setIcon(const QIcon &icon);
    QIcon icon() const;
    void setText(const QString &text);
    QString text() const;

    int diameter() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QScopedPointer<BadgeData> d;
};

#endif // BADGE_H
