#ifndef CIRCULARPROGRESS_H
#define CIRCULARPROGRESS_H

#include <QColor>
#include <QProgressBar>
#include <QScopedPointer>

#include "progressmode.h"

class CircularProgressData;

// The kit's ring-shaped progress indicator: an arc for the base progress bar's value in
// determinate mode, a rotating dash of changing length otherwise. A disabled one shows a cross.
class CircularProgress : public QProgressBar
{
    Q_OBJECT
    Q_PROPERTY(qreal lineWidth WRITE setLineWidth READ lineWidth)
    Q_PROPERTY(int size WRITE setSize READ size)
    Q_PROPERTY(QColor color WRITE setColor READ color)

public:
    explicit CircularProgress(QWidget *parent = nullptr);
    ~CircularProgress() override;

    void setProgressMode(ProgressMode mode);
    ProgressMode progressMode() const;

    void setThemeColorsEnabled(bool value);
    bool themeColorsEnabled() const;

    void setColor(const QColor &color);
    QColor color() const;

    void setLineWidth(qreal width);
    qreal lineWidth() const;

    // The ring's diameter in pixels.
    void setSize(int size);
    int size() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QScopedPointer<CircularProgressData> d;
};

#endif // CIRCULARPROGRESS_H
