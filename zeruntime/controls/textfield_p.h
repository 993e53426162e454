#ifndef TEXTFIELD_P_H
#define TEXTFIELD_P_H

#include <QColor>
#include <QString>

#include "textfield.h"
#include "themecolors.h"

class TextFieldLabel;
class TextFieldStateMachine;

// The members of a TextField; AutoComplete extends this record.
class TextFieldPrivate
{
    Q_DISABLE_COPY(TextFieldPrivate)
    Q_DECLARE_PUBLIC(TextField)

public:
    explicit TextFieldPrivate(TextField *q);
    virtual ~TextFieldPrivate();

    void init();

    TextField *const q_ptr;
    TextFieldStateMachine *stateMachine = nullptr;
    TextFieldLabel *label = nullptr;
    QColor textColor;
    QColor labelColor;
    QColor inkColor;
    QColor inputLineColor;
    QString labelText;
    qreal labelFontSize = 10;
    bool showLabel = false;
    bool showInputLine = true;
    ThemeColors colors;
};

#endif // TEXTFIELD_P_H
