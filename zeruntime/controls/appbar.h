#ifndef APPBAR_H
#define APPBAR_H

#include <QColor>
#include <QScopedPointer>
#include <QWidget>

class AppBarData;

// A coloured bar with a soft shadow; add its widgets to its horizontal layout(). It paints only its
// background; foregroundColor() is offered to what the caller puts on it.
class AppBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor foregroundColor WRITE setForegroundColor READ foregroundColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)

public:
    explicit AppBar(QWidget *parent = nullptr);
    ~AppBar() override;

    QSize sizeHint() const override;

    void setThemeColorsEnabled(bool value);
    bool themeColorsEnabled() const;

    void setForegroundColor(const QColor &color);
    QColor foregroundColor() const;
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QScopedPointer<AppBarData> d;
};

#endif // APPBAR_H
