#ifndef TEXTFIELDSTATEMACHINE_H
#define TEXTFIELDSTATEMACHINE_H

#include <QStateMachine>

class QPropertyAnimation;
class QState;
class TextField;
class TextFieldLabel;

// The focus states of a TextField: progress runs to 1 on focus (the ink bar grows) and back
// to 0 when the focus leaves; an attached label rises and takes the ink colour with it.
class TextFieldStateMachine : public QStateMachine
{
    Q_OBJECT
    Q_PROPERTY(qreal progress WRITE setProgress READ progress)

public:
    explicit TextFieldStateMachine(TextField *parent);
    ~TextFieldStateMachine() override;

    // Replaces (and deletes) a label attached before.
    void setLabel(TextFieldLabel *label);

    void setProgress(qreal progress);
    qreal progress() const { return m_progress; }

public slots:
    void setupProperties();

private:
    TextField *const m_field;
    QState *const m_normalState;
    QState *const m_focusedState;
    TextFieldLabel *m_label = nullptr;
    QPropertyAnimation *m_offsetAnimation = nullptr;
    QPropertyAnimation *m_colorAnimation = nullptr;
    qreal m_progress = 0;
};

#endif // TEXTFIELDSTATEMACHINE_H
