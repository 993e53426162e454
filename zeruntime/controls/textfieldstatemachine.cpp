#include "textfieldstatemachine.h"

#include <QEventTransition>
#include <QPropertyAnimation>
#include <QState>

#include "textfield.h"
#include "textfieldlabel.h"

namespace {

// Where the label rests inside an empty field.
constexpr qreal restingOffset = 26;

} // namespace

TextFieldStateMachine::TextFieldStateMachine(TextField *parent)
    : QStateMachine(parent)
    , m_field(parent)
    , m_normalState(new QState)
    , m_focusedState(new QState)
{
    m_normalState->setObjectName(QStringLiteral("normalState"));
    m_focusedState->setObjectName(QStringLiteral("focusedState"));
    addState(m_normalState);
    addState(m_focusedState);
    setInitialState(m_normalState);

    const auto addFocusTransition = [this](QState *from, QEvent::Type type, QState *to, QEasingCurve::Type easing) {
        auto *transition = new QEventTransition(m_field, type);
        transition->setTargetState(to);
        auto *animation = new QPropertyAnimation(this, "progress", this);
        animation->setDuration(310);
        animation->setEasingCurve(easing);
        transition->addAnimation(animation);
        from->addTransition(transition);
    };
    addFocusTransition(m_normalState, QEvent::FocusIn, m_focusedState, QEasingCurve::InCubic);
    addFocusTransition(m_focusedState, QEvent::FocusOut, m_normalState, QEasingCurve::OutCubic);

    m_normalState->assignProperty(this, "progress", 0);
    m_focusedState->assignProperty(this, "progress", 1);

    setupProperties();
    connect(m_field, &QLineEdit::textChanged, this, &TextFieldStateMachine::setupProperties);
}

TextFieldStateMachine::~TextFieldStateMachine() = default;

void TextFieldStateMachine::setLabel(TextFieldLabel *label)
{
    if (m_label) {
        removeDefaultAnimation(m_offsetAnimation);
        removeDefaultAnimation(m_colorAnimation);
        delete m_offsetAnimation;
        delete m_colorAnimation;
        delete m_label;
        m_offsetAnimation = nullptr;
        m_colorAnimation = nullptr;
    }
    m_label = label;
    if (m_label) {
        m_offsetAnimation = new QPropertyAnimation(m_label, "offset", this);
        m_offsetAnimation->setDuration(210);
        m_offsetAnimation->setEasingCurve(QEasingCurve::OutCubic);
        addDefaultAnimation(m_offsetAnimation);
        m_colorAnimation = new QPropertyAnimation(m_label, "color", this);
        m_colorAnimation->setDuration(210);
        addDefaultAnimation(m_colorAnimation);
    }
    setupProperties();
}

void TextFieldStateMachine::setProgress(qreal progress)
{
    m_progress = progress;
    m_field->update();
}

void TextFieldStateMachine::setupProperties()
{
    if (m_label) {
        const qreal raised = -m_field->textMargins().top();
        const bool empty = m_field->text().isEmpty();
        m_normalState->assignProperty(m_label, "offset", QPointF(0, empty ? restingOffset : raised));
        m_focusedState->assignProperty(m_label, "offset", QPointF(0, raised));
        m_focusedState->assignProperty(m_label, "color", m_field->inkColor());
        m_normalState->assignProperty(m_label, "color", m_field->labelColor());

        // Text set or cleared while the field has no focus moves the label without a state change.
        if (!qFuzzyIsNull(m_label->offset().y()) && !empty) {
            m_label->setOffset(QPointF(0, raised));
        } else if (!m_field->hasFocus() && m_label->offset().y() <= 0 && empty) {
            m_label->setOffset(QPointF(0, restingOffset));
        }
    }
    m_field->update();
}
