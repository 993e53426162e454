#include "intvalidator.h"

IntValidator::IntValidator(QObject *parent)
    : QIntValidator(parent)
{
}

IntValidator::IntValidator(int bottom, int top, QObject *parent)
    : QIntValidator(bottom, top, parent)
{
}

QValidator::State IntValidator::validate(QString &input, int &) const
{
    if (input.isEmpty())
        return Intermediate;
    bool ok = false;
    const int value = input.toInt(&ok, 10);
    if (!ok || value < bottom() || value > top())
        return Invalid;
    return Acceptable;
}
