#ifndef PROGRESS_H
#define PROGRESS_H

#include <QColor>
#include <QProgressBar>
#include <QScopedPointer>

#include "progressmode.h"

class ProgressData;

// The kit's thin horizontal progress bar with rounded ends. Range and value are the base
// progress bar's; setProgress() also switches to the endless sliding fill for a value outside
// the range. Colours come from the theme until one is set explicitly.
class Progress : public QProgressBar
{
    Q_OBJECT
    Q_PROPERTY(QColor progressColor WRITE setProgressColor READ progressColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)

public:
    explicit Progress(QWidget *parent = nullptr);
    ~Progress() override;

    void setProgressMode(ProgressMode mode);
    ProgressMode progressMode() const;

    void setProgress(int value);

    void setThemeColorsEnabled(bool value);
    bool themeColorsEnabled() const;

    void setProgressColor(const QColor &color);
    QColor progressColor() const;
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QScopedPointer<ProgressData> d;
};

#endif // PROGRESS_H
