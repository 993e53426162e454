#ifndef HALVRENTHEMEEXTENTION_H
#define HALVRENTHEMEEXTENTION_H

#include <QObject>

// Anchor for theme extensions of derived kits; it carries nothing of its own yet.
class HalvrenThemeExtention : public QObject
{
    Q_OBJECT

public:
    explicit HalvrenThemeExtention(QObject *parent = nullptr) : QObject(parent) {}
};

#endif // HALVRENTHEMEEXTENTION_H
