#ifndef MESSAGEBOX_H
#define MESSAGEBOX_H

#include <QDialog>
#include <QList>
#include <QMetaType>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>

#include "zetasklog.h"

class CircularProgress;
class FlatButton;
class Progress;
class QHBoxLayout;
class QLabel;
class QTextEdit;
class TextField;
class MessageBoxData;

// One button of a message box's row. Its position in the list handed to set_buttons is the
// result exec() gives when it is clicked; role is a ButtonRole value.
struct MessageBoxButton
{
    QString text;
    int role = 0;
    bool enabled = true;
};
Q_DECLARE_METATYPE(MessageBoxButton)

// The program's one modal dialog: a message with an icon or a busy spinner, an optional
// detail text, a line of input, a warning line, a progress bar and a row of buttons. Build it,
// configure it through its slots, then either exec() it, whose result is the clicked button's
// index or -255 after a close request, or open() it while work goes on and end it yourself.
// Escape, Return and Enter end no box, unless set_escape_button names the harmless answer that
// Escape may give.
// The message, the second line and the warning are plain text; the detail editor recognises
// rich text: callers escape outside text before handing it in. A command in the second line (see
// CommandText) stands whole on a line of its own, selectable, and the box widens to hold it.
class MessageBox : public QDialog
{
    Q_OBJECT

public:
    enum MessageType {
        Waiting = 0,
        Loading = 1,
        Help = 2,
        Question = 3,
        Info = 4,
        Warning = 5,
        Error = 6,
        Success = 7,
    };
    Q_ENUM(MessageType)

    // What exec() gives when the window was asked to close.
    static constexpr int closed_result = -255;

    explicit MessageBox(QWidget *parent = nullptr);
    MessageBox(MessageType type, const QString &message, const QString &submessage, const QString &detail,
               const QList<MessageBoxButton> &buttons, QWidget *parent = nullptr);
    ~MessageBox() override;

    MessageType message_type() const;
    QString message() const;
    QString submessage() const;
    QString detail() const;
    int progress() const;
    FlatButton *button(int index) const;
    // Escape clicks the button of that index in this and every later button list, when it
    // exists and is enabled; -1 (the default) leaves Escape without effect.
    void set_escape_button(int index);
    TextField *input() const;

public slots:
    void set_message_type(MessageType _type);
    void set_icon(QPixmap pixmap);
    void set_movie(QString movie);
    void set_message(QString text);
    void set_submessage(QString text);
    void set_detail(QString text);
    void add_detail(QString text);
    // Appends a task's log line as its level in bold and its text, both escaped.
    void add_log_detail(const zemo::ZeTaskLog &entry);
    void set_progress(double value);
    void set_buttons(QList<MessageBoxButton> buttons);
    void set_warning(QString warning);
    void set_icon_visiable(bool state);
    void set_message_visiable(bool state);
    void set_message_wordwarp(bool state);
    void set_submessage_visiable(bool state);
    void set_submessage_wordwarp(bool state);
    void set_detail_visiable(bool state);
    void set_input_visiable(bool state);
    void set_progress_visiable(bool state);
    void set_buttons_visiable(bool state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setup_ui();
    void setup_connections();
    void show_picture_area();
    void stop_movie();
    // The label shows shown (the text itself, or its rich form) and keeps text as its words.
    void set_label_text(QLabel *label, const QString &text, const QString &shown);
    // The content's width: the box's own, or what the commands need on a line each.
    void fit_content_width(const QStringList &commands);
    void set_label_wordwrap(QLabel *label, bool state);
    int detail_end_on_whole_line();
    int first_line_top_from(int y) const;
    void disable_button_focus();

    QSharedPointer<MessageBoxData> d;
    QWidget *content;
    CircularProgress *spinner;
    QLabel *icon_label;
    QLabel *message_label;
    QLabel *submessage_label;
    QTextEdit *detail_edit;
    TextField *input_field;
    QLabel *warning_label;
    Progress *progress_bar;
    QWidget *button_row;
    QHBoxLayout *button_layout;
    QList<FlatButton *> buttons;
};

#endif // MESSAGEBOX_H
