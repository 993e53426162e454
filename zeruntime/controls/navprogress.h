#ifndef NAVPROGRESS_H
#define NAVPROGRESS_H

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

class QPainter;

// A numbered row of steps showing how far a process has come, in one of three drawing
// styles, with texts over or under the steps. Drawn entirely from its properties; no input.
class NavProgress : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int maxStep READ getMaxStep WRITE setMaxStep)
    Q_PROPERTY(int currentStep READ getCurrentStep WRITE setCurrentStep)
    Q_PROPERTY(NavStyle navStyle READ getNavStyle WRITE setNavStyle)
    Q_PROPERTY(QColor background READ getBackground WRITE setBackground)
    Q_PROPERTY(QColor foreground READ getForeground WRITE setForeground)
    Q_PROPERTY(QColor currentBackground READ getCurrentBackground WRITE setCurrentBackground)
    Q_PROPERTY(QColor currentForeground READ getCurrentForeground WRITE setCurrentForeground)

public:
    enum NavStyle {
        NavStyle_JD = 0,
        NavStyle_TB = 1,
        NavStyle_ZFB = 2,
    };
    Q_ENUM(NavStyle)

    explicit NavProgress(QWidget *parent = nullptr);
    ~NavProgress() override;

    QStringList getTopInfo() const;
    QStringList getBottomInfo() const;
    int getMaxStep() const;
    int getCurrentStep() const;
    NavStyle getNavStyle() const;
    QColor getBackground() const;
    QColor getForeground() const;
    QColor getCurrentBackground() const;
    QColor getCurrentForeground() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setTopInfo(const QStringList &topInfo);
    void setBottomInfo(const QStringList &bottomInfo);
    void setMaxStep(int maxStep);
    void setCurrentStep(int currentStep);
    void setNavStyle(NavProgress::NavStyle navStyle);
    void setBackground(const QColor &background);
    void setForeground(const QColor &foreground);
    void setCurrentBackground(const QColor &currentBackground);
    void setCurrentForeground(const QColor &currentForeground);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawStepsJD(QPainter *painter);
    void drawTextsJD(QPainter *painter);
    void drawReachedJD(QPainter *painter);
    void drawReachedTextsJD(QPainter *painter);
    void drawStepsTB(QPainter *painter);
    void drawTextsTB(QPainter *painter);
    void drawReachedTB(QPainter *painter);
    void drawStepsZFB(QPainter *painter);
    void drawTextsZFB(QPainter *painter);
    void drawCurrentZFB(QPainter *painter);

    QStringList topInfo;
    QStringList bottomInfo;
    int maxStep;
    int currentStep;
    NavStyle navStyle;
    QColor background;
    QColor foreground;
    QColor currentBackground;
    QColor currentForeground;
    QFont iconFont;
};

#endif // NAVPROGRESS_H
