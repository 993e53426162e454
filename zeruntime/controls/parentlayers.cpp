#include "parentlayers.h"

#include <QEvent>
#include <QWidget>

ParentLayers::ParentLayers(QWidget *owner)
    : m_owner(owner)
{
}

// The parent may have deleted a layer already, with its other children.
ParentLayers::~ParentLayers()
{
    for (const Layer &layer : qAsConst(m_layers))
        delete layer.widget.data();
}

// Made with the owner's private data, the layers may exist before the owner's QObject does:
// the owner is watched from its first layer on (a second installation changes nothing).
void ParentLayers::add(QWidget *layer, Visibility visibility)
{
    m_owner->installEventFilter(this);
    m_layers.append({layer, visibility});
    place(m_layers.constLast());
}

void ParentLayers::place(const Layer &layer) const
{
    if (!layer.widget)
        return;
    QWidget *parent = m_owner->parentWidget();
    // A new parent stacks the layer over its children, so layers keep the order they were added in.
    if (layer.widget->parentWidget() != parent)
        layer.widget->setParent(parent);
    switch (layer.visibility) {
    case WhileOnParent:
        layer.widget->setVisible(parent != nullptr);
        break;
    case WhileOwnerVisible:
        layer.widget->setVisible(parent && m_owner->isVisible());
        break;
    case OwnerShows:
        if (!parent)
            layer.widget->hide();
        break;
    }
}

bool ParentLayers::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner) {
        switch (event->type()) {
        case QEvent::ParentChange:
            for (const Layer &layer : qAsConst(m_layers))
                place(layer);
            break;
        // Only the program's own show and hide: a spontaneous one is the window system's, for
        // the window as a whole.
        case QEvent::Show:
        case QEvent::Hide:
            if (event->spontaneous())
                break;
            for (const Layer &layer : qAsConst(m_layers)) {
                if (layer.widget && layer.visibility == WhileOwnerVisible)
                    layer.widget->setVisible(m_owner->parentWidget() && event->type() == QEvent::Show);
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
