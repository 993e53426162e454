#ifndef SNACKBAR_H
#define SNACKBAR_H

#include <QColor>
#include <QScopedPointer>

#include "overlaywidget.h"

class SnackbarData;

// Short messages shown one at a time in a rounded box that slides up from the bottom edge of
// the parent, stays autoHideDuration() ms and slides away before the next queued one comes.
// addInstantMessage() puts a message right behind the one on screen and sends that one away
// at once. Mouse input passes through, except while a message is up in click-to-dismiss mode.
class Snackbar : public OverlayWidget
{
    Q_OBJECT

public:
    explicit Snackbar(QWidget *parent = nullptr);
    ~Snackbar() override;

    void setAutoHideDuration(int duration);
    int autoHideDuration() const;

    void setClickToDismissMode(bool value);
    bool clickToDismissMode() const;

    void setThemeColorsEnabled(bool value);
    bool themeColorsEnabled() const;

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

    void setTextColor(const QColor &color);
    QColor textColor() const;

    void setBackgroundOpacity(qreal opacity);
    qreal backgroundOpacity() const;

    void setBoxWidth(int width);
    int boxWidth() const;

    void setFontSize(qreal size);
    qreal fontSize() const;

    // The queue; its first entry is the message on screen.
    QStringList messages() const;

public slots:
    void addMessage(const QString &message);
    void addInstantMessage(const QString &message);
    void dequeue();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QScopedPointer<SnackbarData> d;
};

#endif // SNACKBAR_H
