#ifndef TECHNICALDETAILS_H
#define TECHNICALDETAILS_H

#include "model/zeanchordata.h"
#include "zemetatype.h"

#include <QDialog>
#include <QSharedDataPointer>
#include <QSharedPointer>

class QGridLayout;
class QLabel;
class QScrollArea;
class RippleOverlay;
class TechnicalDetailsData;

namespace zemo {
class ZePatch;
}

// The installer's "Technical Details" dialog: ten rows of facts about the running system and
// the loaded patch, a button that copies the first eight of them, and the only way of the
// windowed program to extract a patch's internal data: holding Ctrl and clicking the header
// five times opens the extraction form and runs the extraction under a progress box.
class TechnicalDetails : public QDialog
{
    Q_OBJECT

public:
    // Ctrl held while clicking the header this many times asks for the extraction.
    static constexpr int gesture_clicks = 5;
    static constexpr Qt::Key gesture_key = Qt::Key_Control;

    TechnicalDetails(const zemo::ZeAnchorData &snapshot, QSharedPointer<zemo::ZePatch> patch, QWidget *parent = nullptr);
    ~TechnicalDetails() override;

signals:
    void unpack_requested();

public slots:
    void unpack_patch(const QString &savepath = QString(),
                      zemo::ZeMetaType::ExtractTargetType target = zemo::ZeMetaType::ETT_Package,
                      const QString &password = QString());
    void copy_to_clipboard();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setup_ui();
    void fill_rows();
    void setup_connections();
    void header_clicked(const QPoint &position);

    QSharedDataPointer<TechnicalDetailsData> d;
    QWidget *header = nullptr;
    RippleOverlay *ripples = nullptr;
    QWidget *body = nullptr;
    QScrollArea *scroll = nullptr;
    QWidget *container = nullptr;
    QGridLayout *grid = nullptr;
    QList<QLabel *> captions;
    QList<QLabel *> values;
};

#endif // TECHNICALDETAILS_H
