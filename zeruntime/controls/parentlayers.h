#ifndef PARENTLAYERS_H
#define PARENTLAYERS_H

#include <QObject>
#include <QPointer>
#include <QVector>

class QWidget;

// The layers a kit widget paints on its parent widget rather than on itself, so that a knob's
// halo or a ripple may reach beyond the widget. The widget keeps one of these in its private
// data and hands it each layer: the layer moves with the widget to every new parent, is hidden
// while the widget has no parent (a layer without one would be a window of its own), and is
// deleted with the widget's private data, since it paints from the widget's state.
//
//     d->layers.add(d->rippleOverlay, ParentLayers::WhileOnParent);
class ParentLayers : public QObject
{
    Q_OBJECT

public:
    enum Visibility {
        WhileOnParent,     // shown whenever the owner has a parent
        WhileOwnerVisible, // shown while the owner is shown on a parent
        OwnerShows,        // shown by the owner when it needs it (a menu); hidden off a parent
    };

    explicit ParentLayers(QWidget *owner);
    ~ParentLayers() override;

    // Takes the layer, made without a parent, over and puts it on the owner's parent. Layers
    // added later are stacked above earlier ones, also after the owner moved to another parent.
    void add(QWidget *layer, Visibility visibility);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Layer
    {
        QPointer<QWidget> widget;
        Visibility visibility;
    };

    void place(const Layer &layer) const;

    QWidget *const m_owner;
    QVector<Layer> m_layers;
};

#endif // PARENTLAYERS_H
