#include "drawer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "drawerstatemachine.h"
#include "drawerwidget.h"

class DrawerData
{
public:
    explicit DrawerData(Drawer *owner) : q(owner) {}

    void init();
    void setClosedAttributes();

    Drawer *const q;
    DrawerWidget *panel = nullptr;
    DrawerStateMachine *stateMachine = nullptr;
    QWidget *content = nullptr;
    int width = 250;
    bool clickToClose = false;
    bool autoRaise = true;
    bool overlay = false;
};

void DrawerData::init()
{
    panel = new DrawerWidget;
    stateMachine = new DrawerStateMachine(panel, q);
    content = new QWidget;

    auto *layout = new QVBoxLayout;
    layout->addWidget(content);
    panel->setLayout(layout);
    panel->setFixedWidth(width + 16);
    panel->setParent(q);

    // A closed drawer lets every press through to the widgets beneath it.
    setClosedAttributes();

    stateMachine->assignStateProperties();
    stateMachine->start();
    QCoreApplication::processEvents();
}

void DrawerData::setClosedAttributes()
{
    q->setAttribute(Qt::WA_TransparentForMouseEvents);
    q->setAttribute(Qt::WA_NoSystemBackground);
}

Drawer::Drawer(QWidget *parent)
    : OverlayWidget(parent)
    , d(new DrawerData(this))
{
    d->init();
}

Drawer::~Drawer() = default;

void Drawer::setDrawerWidth(int width)
{
    d->width = width;
    d->panel->setFixedWidth(width + 16);
    d->stateMachine->assignStateProperties();
    // A closed panel keeps the offset it reached: move it out of sight for its new width.
    if (d->stateMachine->isInClosedState())
        d->panel->setOffset(-d->panel->width() - 32);
}

int Drawer::drawerWidth() const
{
    return d->width;
}

void Drawer::setDrawerLayout(QLayout *layout)
{
    d->content->setLayout(layout);
}

QLayout *Drawer::drawerLayout() const
{
    return d->content->layout();
}

void Drawer::setClickOutsideToClose(bool state)
{
    d->clickToClose = state;
}

bool Drawer::clickOutsideToClose() const
{
    return d->clickToClose;
}

void Drawer::setAutoRaise(bool state)
{
    d->autoRaise = state;
}

bool Drawer::autoRaise() const
{
    return d->autoRaise;
}

void Drawer::setOverlayMode(bool value)
{
    d->overlay = value;
    update();
}

bool Drawer::overlayMode() const
{
    return d->overlay;
}

void Drawer::openDrawer()
{
    emit d->stateMachine->signalOpen();
    if (d->autoRaise)
        raise();
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setAttribute(Qt::WA_NoSystemBackground, false);
}

void Drawer::closeDrawer()
{
    emit d->stateMachine->signalClose();
    d->setClosedAttributes();
}

bool Drawer::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        if (!d->overlay)
            setMask(QRegion(0, 0, d->panel->width(), d->panel->height()));
        break;
    default:
        break;
    }
    return OverlayWidget::event(event);
}

bool Drawer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool canClose = d->clickToClose || d->overlay;
        if (canClose && !d->panel->geometry().contains(mouse->localPos().toPoint()))
            closeDrawer();
        break;
    }
    case QEvent::Move:
    case QEvent::Resize: {
        QLayout *layout = d->panel->layout();
        // Leaves room for the shadow strip along the panel's right edge.
        if (layout && layout->contentsMargins().right() != 16)
            layout->setContentsMargins(0, 0, 16, 0);
        break;
    }
    default:
        break;
    }
    return OverlayWidget::eventFilter(watched, event);
}

void Drawer::paintEvent(QPaintEvent *)
{
    if (!d->overlay || d->stateMachine->isInClosedState())
        return;
    QPainter painter(this);
    painter.setOpacity(d->stateMachine->opacity());
    painter.fillRect(rect(), Qt::black);
}
