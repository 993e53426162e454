#ifndef THEME_H
#define THEME_H

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QScopedPointer>

class ThemeData;

// The kit's named colour table: every kit widget asks Style::instance().themeColor(key)
// at paint time, so a colour changed here shows at the next repaint.
class Theme : public QObject
{
    Q_OBJECT

public:
    explicit Theme(QObject *parent = nullptr);
    ~Theme() override;

    QColor colorByKey(const QString &key) const;
    // paletteIndex picks one of the 265 fixed colours (the Material palette, black, white and
    // the translucent blacks and whites); an index outside 0..264 is refused with a warning.
    void setColorByKey(const QString &key, int paletteIndex);
    void setColorByKey(const QString &key, const QColor &color);

    static QIcon iconByName(const QString &name);

private:
    QScopedPointer<ThemeData> d;
};

#endif // THEME_H
