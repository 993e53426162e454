#ifndef SWITCHBUTTON_H
#define SWITCHBUTTON_H

#include <QColor>
#include <QString>
#include <QWidget>

class QTimer;

// An on/off switch: a track in the off or on colour with a slider at its left or right end,
// optionally sliding there in small steps, and a word or a ring in the free part of the track.
// Any mouse press toggles it and emits checkedChanged; setChecked does the same a moment later
// from the event loop, setCheckedWithoutSignal quietly.
class SwitchButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int space READ getSpace WRITE setSpace)
    Q_PROPERTY(int rectRadius READ getRectRadius WRITE setRectRadius)
    Q_PROPERTY(bool checked READ getChecked WRITE setChecked)
    Q_PROPERTY(bool showText READ getShowText WRITE setShowText)
    Q_PROPERTY(bool showCircle READ getShowCircle WRITE setShowCircle)
    Q_PROPERTY(bool animation READ getAnimation WRITE setAnimation)
    Q_PROPERTY(ButtonStyle buttonStyle READ getButtonStyle WRITE setButtonStyle)
    Q_PROPERTY(QColor bgColorOff READ getBgColorOff WRITE setBgColorOff)
    Q_PROPERTY(QColor bgColorOn READ getBgColorOn WRITE setBgColorOn)
    Q_PROPERTY(QColor sliderColorOff READ getSliderColorOff WRITE setSliderColorOff)
    Q_PROPERTY(QColor sliderColorOn READ getSliderColorOn WRITE setSliderColorOn)
    Q_PROPERTY(QColor textColorOff READ getTextColorOff WRITE setTextColorOff)
    Q_PROPERTY(QColor textColorOn READ getTextColorOn WRITE setTextColorOn)
    Q_PROPERTY(QString textOff READ getTextOff WRITE setTextOff)
    Q_PROPERTY(QString textOn READ getTextOn WRITE setTextOn)

public:
    enum ButtonStyle {
        ButtonStyle_Rect = 0,
        ButtonStyle_CircleIn = 1,
        ButtonStyle_CircleOut = 2,
    };
    Q_ENUM(ButtonStyle)

    explicit SwitchButton(QWidget *parent = nullptr);
    ~SwitchButton() override;

    int getSpace() const;
    int getRectRadius() const;
    bool getChecked() const;
    bool getShowText() const;
    bool getShowCircle() const;
    bool getAnimation() const;
    ButtonStyle getButtonStyle() const;
    QColor getBgColorOff() const;
    QColor getBgColorOn() const;
    QColor getSliderColorOff() const;
    QColor getSliderColorOn() const;
    QColor getTextColorOff() const;
    QColor getTextColorOn() const;
    QString getTextOff() const;
    QString getTextOn() const;

    // Where the slider stands now and where it is going, as offsets from its left position.
    int sliderOffset() const;
    int sliderTarget() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void checkedChanged(bool checked);

public slots:
    void updateValue();
    void setChecked(bool value);
    void setCheckedWithoutSignal(bool value);
    void setSpace(int value);
    void setRectRadius(int value);
    void setShowText(bool value);
    void setShowCircle(bool value);
    void setAnimation(bool value);
    void setButtonStyle(SwitchButton::ButtonStyle value);
    void setBgColorOff(const QColor &color);
    void setBgColorOn(const QColor &color);
    void setSliderColorOff(const QColor &color);
    void setSliderColorOn(const QColor &color);
    void setTextColorOff(const QColor &color);
    void setTextColorOn(const QColor &color);
    void setTextOff(const QString &text);
    void setTextOn(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void toggle();
    void moveToState();
    int targetFor(int width, int height) const;
    int deferDelay() const;
    void drawTrack(QPainter *painter);
    void drawSlider(QPainter *painter);

    int space = 2;
    int rectRadius = 5;
    bool checked = false;
    bool showText = true;
    bool showCircle = false;
    bool animation = false;
    ButtonStyle buttonStyle = ButtonStyle_CircleIn;
    QColor bgColorOff = QColor(111, 122, 126);
    QColor bgColorOn = QColor(21, 156, 119);
    QColor sliderColorOff = Qt::white;
    QColor sliderColorOn = Qt::white;
    QColor textColorOff = QColor(250, 250, 250);
    QColor textColorOn = Qt::white;
    QString textOff = QStringLiteral("关闭");
    QString textOn = QStringLiteral("开启");
    int step = 0;
    int startX = 0;
    int endX = 0;
    QTimer *timer;
};

#endif // SWITCHBUTTON_H
