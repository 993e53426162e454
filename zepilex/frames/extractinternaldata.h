#ifndef EXTRACTINTERNALDATA_H
#define EXTRACTINTERNALDATA_H

#include "zemetatype.h"

#include <QDialog>
#include <QPoint>
#include <QSharedDataPointer>

class QAction;
class QButtonGroup;
class QWidget;
class TextField;
class ExtractInternalDataData;

// The small form that asks where to put a patch's internal data, which kind to extract and,
// for a protected patch, the extraction key. The caller presets the three values, runs exec()
// and reads them back after an accepted form; the form itself extracts nothing.
class ExtractInternalData : public QDialog
{
    Q_OBJECT

public:
    explicit ExtractInternalData(bool key_needed, QWidget *parent = nullptr);
    ~ExtractInternalData() override;

    void set_savepath(const QString &savepath);
    QString savepath() const;
    // A value without a button leaves the selection as it is.
    void set_target(zemo::ZeMetaType::ExtractTargetType target);
    zemo::ZeMetaType::ExtractTargetType target() const;
    void set_password(const QString &password);
    QString password() const;

public slots:
    void browse_savepath();
    void check_userform();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setup_ui();
    void setup_connections();
    void show_password(bool shown);

    QSharedDataPointer<ExtractInternalDataData> d;
    QWidget *body = nullptr;
    TextField *savepath_field = nullptr;
    TextField *password_field = nullptr;
    QAction *password_action = nullptr;
    QButtonGroup *target_group = nullptr;
};

#endif // EXTRACTINTERNALDATA_H
