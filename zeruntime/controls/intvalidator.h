#ifndef INTVALIDATOR_H
#define INTVALIDATOR_H

#include <QIntValidator>

// An integer validator that refuses a number outside its range outright, where the base one
// would take it for unfinished input; only the empty text counts as unfinished.
class IntValidator : public QIntValidator
{
    Q_OBJECT

public:
    explicit IntValidator(QObject *parent = nullptr);
    IntValidator(int bottom, int top, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};

#endif // INTVALIDATOR_H
