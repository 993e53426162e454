#ifndef AVATAR_H
#define AVATAR_H

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QScopedPointer>
#include <QWidget>

class AvatarData;

enum AvatarKind {
    AvatarImage = 0,
    AvatarIcon = 1,
    AvatarLetter = 2,
};

// A circle of size() pixels showing a letter, a tinted icon or a picture cut to the circle.
class Avatar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor textColor WRITE setTextColor READ textColor)
    Q_PROPERTY(QColor backgroundColor WRITE setBackgroundColor READ backgroundColor)

public:
    explicit Avatar(QWidget *parent = nullptr);
    explicit Avatar(const QChar &letter, QWidget *parent = nullptr);
    explicit Avatar(const QIcon &icon, QWidget *parent = nullptr);
    explicit Avatar(const QImage &image, QWidget *parent = nullptr);
    ~Avatar() override;

    QSize sizeHint() const override;

    void setThemeColorsEnabled(bool value);
    bool themeColorsEnabled() const;

    void setTextColor(const QColor &color);
    QColor textColor() const;
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

    void setSize(int size);
    int size() const;

    void setLetter(const QChar &letter);
    void setImage(const QImage &image);
    void setIcon(const QIcon &icon);

    AvatarKind kind() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QScopedPointer<AvatarData> d;
};

#endif // AVATAR_H
