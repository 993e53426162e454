#include "dialog.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStackedLayout>
#include <QState>
#include <QStateMachine>
#include <QVBoxLayout>

#include "dialogproxy.h"
#include "dialogwindow.h"
#include "statetransition.h"

class DialogData
{
public:
    explicit DialogData(Dialog *owner) : q(owner) {}

    void init();

    Dialog *const q;
    DialogWindow *window = nullptr;
    QStackedLayout *windowStack = nullptr;
    QStateMachine *stateMachine = nullptr;
    DialogProxy *proxy = nullptr;
};

void DialogData::init()
{
    window = new DialogWindow(q);
    windowStack = new QStackedLayout;
    stateMachine = new QStateMachine(q);
    proxy = new DialogProxy(window, windowStack, q);

    auto *layout = new QVBoxLayout;
    q->setLayout(layout);

    auto *container = new QWidget;
    container->setLayout(windowStack);
    container->setMinimumWidth(400);
    auto *shadow = new QGraphicsDropShadowEffect;
    shadow->setColor(QColor(0, 0, 0, 200));
    shadow->setBlurRadius(64);
    shadow->setOffset(0, 13);
    container->setGraphicsEffect(shadow);
    layout->addWidget(container);
    layout->setAlignment(container, Qt::AlignCenter);

    windowStack->addWidget(window);
    windowStack->addWidget(proxy);
    windowStack->setCurrentIndex(1);

    q->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *hiddenState = new QState(stateMachine);
    hiddenState->setObjectName(QStringLiteral("hiddenState"));
    auto *visibleState = new QState(stateMachine);
    visibleState->setObjectName(QStringLiteral("visibleState"));
    stateMachine->setInitialState(hiddenState);

    auto *show = new StateTransition(DialogShow);
    show->setTargetState(visibleState);
    hiddenState->addTransition(show);
    auto *hide = new StateTransition(DialogHide);
    hide->setTargetState(hiddenState);
    visibleState->addTransition(hide);

    hiddenState->assignProperty(proxy, "opacity", 0.0);
    hiddenState->assignProperty(shadow, "color", QColor(0, 0, 0, 0));
    hiddenState->assignProperty(window, "offset", 200);
    visibleState->assignProperty(proxy, "opacity", 1.0);
    visibleState->assignProperty(shadow, "color", QColor(0, 0, 0, 200));
    visibleState->assignProperty(window, "offset", 0);

    QObject::connect(visibleState, &QState::propertiesAssigned, proxy, &DialogProxy::makeOpaque);
    QObject::connect(hiddenState, &QState::propertiesAssigned, proxy, &DialogProxy::makeTransparent);

    auto *animation = new QPropertyAnimation(proxy, QByteArrayLiteral("opacity"), q);
    animation->setDuration(280);
    stateMachine->addDefaultAnimation(animation);
    animation = new QPropertyAnimation(shadow, QByteArrayLiteral("color"), q);
    animation->setDuration(280);
    stateMachine->addDefaultAnimation(animation);
    animation = new QPropertyAnimation(window, QByteArrayLiteral("offset"), q);
    animation->setDuration(280);
    animation->setEasingCurve(QEasingCurve::OutCirc);
    stateMachine->addDefaultAnimation(animation);

    stateMachine->start();
    QCoreApplication::processEvents();
}

Dialog::Dialog(QWidget *parent)
    : OverlayWidget(parent)
    , d(new DialogData(this))
{
    d->init();
}

Dialog::~Dialog() = default;

QLayout *Dialog::contentLayout() const
{
    return d->window->layout();
}

void Dialog::setContentLayout(QLayout *layout)
{
    d->window->setLayout(layout);
}

void Dialog::showDialog()
{
    d->stateMachine->postEvent(new StateTransitionEvent(DialogShow));
    raise();
}

void Dialog::hideDialog()
{
    d->stateMachine->postEvent(new StateTransitionEvent(DialogHide));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    d->windowStack->setCurrentIndex(1);
}

void Dialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setBrush(QBrush(Qt::black));
    painter.setPen(Qt::NoPen);
    painter.setOpacity(d->proxy->opacity() / 2.4);
    painter.drawRect(rect());
    painter.setPen(Qt::red);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
