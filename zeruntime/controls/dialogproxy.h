#ifndef DIALOGPROXY_H
#define DIALOGPROXY_H

#include <QWidget>

class Dialog;
class DialogWindow;
class QStackedLayout;

// Stands in for a Dialog's panel while it fades: it paints a fresh snapshot of the panel at
// its opacity. makeOpaque() hands over to the real panel once the dialog is fully shown.
class DialogProxy : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal opacity WRITE setOpacity READ opacity)

public:
    enum PaintMode {
        Transparent = 0,
        SemiTransparent = 1,
        Opaque = 2,
    };

    DialogProxy(DialogWindow *window, QStackedLayout *stack, Dialog *dialog, QWidget *parent = nullptr);
    ~DialogProxy() override;

    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }
    PaintMode paintMode() const { return m_paintMode; }

    QSize sizeHint() const override;

public slots:
    void makeOpaque();
    void makeTransparent();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    DialogWindow *const m_window;
    QStackedLayout *const m_stack;
    Dialog *const m_dialog;
    qreal m_opacity = 0;
    PaintMode m_paintMode = Transparent;
};

#endif // DIALOGPROXY_H
