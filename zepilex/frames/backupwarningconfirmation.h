#ifndef BACKUPWARNINGCONFIRMATION_H
#define BACKUPWARNINGCONFIRMATION_H

#include <QDialog>
#include <QScopedPointer>

class CheckBox;
class QTextEdit;

// Explains what installing without an operating-system backup risks and lets the user go on
// only after ticking that the risk is accepted. exec() gives 1 for "Continue" with the box
// ticked and 0 for "Cancel", Escape or a close request.
class BackupWarningConfirmation : public QDialog
{
    Q_OBJECT

public:
    explicit BackupWarningConfirmation(QWidget *parent = nullptr);
    ~BackupWarningConfirmation() override;

    CheckBox *accept_check() const;
    QTextEdit *risk_text() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void continue_clicked();

private:
    void setup_ui();

    struct Private;
    QScopedPointer<Private> d;
};

#endif // BACKUPWARNINGCONFIRMATION_H
