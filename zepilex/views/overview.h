#ifndef OVERVIEW_H
#define OVERVIEW_H

#include <QHash>
#include <QSharedDataPointer>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;
class QTextEdit;
class FlatButton;
class NavBar;
class RaisedButton;
class OverviewData;

namespace zemo {
class ZeTask;
class ZeTask_OsBackup;
struct ZeHistoryUnitData;
}

// The view the main window shows when it opens without a patch: the installed patches, newest
// first (an installation that was interrupted and waits for its rollback above them all), with
// their details, report and rollback, and every operation of the installed-patch history, where
// a double click opens the operation's log. Both lists show what the records say now: they are
// read when the view is built, before a rollback, after one, when the window is activated again
// and when the history or the unfinished installations change, whoever changed them; an entry
// that went meanwhile is dropped with a line that says why. instance() builds the one view of
// the program and puts it on the main window's view stack; activate() makes it the current page.
class Overview : public QWidget
{
    Q_OBJECT

public:
    static Overview *instance();
    static bool activate();

    // Builds a view over the history as it is now; the program's view comes from instance().
    explicit Overview(QWidget *parent = nullptr);
    ~Overview() override;

public slots:
    void update_installed_patches();
    void update_operation_logs();
    void display_report();
    void display_log(QListWidgetItem *item);
    // Rolls the system back to before the newest installed patch and reboots it.
    void restore();
    // Reads both lists again, keeping the current entry, and says which entries went.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The item data of an entry of an interrupted installation: its id among the unfinished
    // installations; none for the history's entries.
    static constexpr int interrupted_installation_role = Qt::UserRole + 1;
    // Which installation an entry of the installed-patch list stands for, across rereadings.
    static constexpr int entry_key_role = Qt::UserRole + 2;

    void setup_ui();
    void setup_connections();
    void show_details(QListWidgetItem *item);
    // How wide the detail pane must be to show the line whole in the what's-new box.
    int pane_width_for(const QString &line) const;
    // Reads both lists again; the line for each installed-patch entry that went, by its key.
    QHash<QString, QString> reread();
    // Why the entry of the record (and of the interrupted installation of that id) is no longer
    // listed, as the line the view shows.
    QString gone_line(const zemo::ZeHistoryUnitData &unit, const QString &interrupted_id) const;
    QListWidgetItem *installed_entry(const QString &key) const;
    void watch_journal();
    void show_notice(QStringList lines);
    // After a successful rollback: the history's record of it, or the end of the interrupted
    // installation's record and then of its backup. What could not be done, as text for the
    // result box.
    QString record_rollback(const zemo::ZeHistoryUnitData &installed, const zemo::ZeTask &task);
    QString close_interrupted_installation(const QString &id, const zemo::ZeTask &task);
    // Deletes the backups of a rollback that is on record; what went wrong, as rich text.
    QString delete_backups(const QStringList &backups);
    // After a failed rollback of an interrupted installation whose backup the restore refused:
    // marks it so and returns what the user is told of it; else empty.
    QString refuse_interrupted_installation(const QString &id, const zemo::ZeTask_OsBackup &task);

    QSharedDataPointer<OverviewData> d;
    QLabel *heading = nullptr;
    NavBar *navbar = nullptr;
    QStackedWidget *pages = nullptr;
    QWidget *detail_pane = nullptr;
    QListWidget *installed_list = nullptr;
    QListWidget *log_list = nullptr;
    RaisedButton *report_button = nullptr;
    RaisedButton *rollback_button = nullptr;
    QLabel *icon_label = nullptr;
    QLabel *name_label = nullptr;
    QLabel *publish_label = nullptr;
    QWidget *install_caption = nullptr;
    QLabel *install_label = nullptr;
    QTextEdit *whatsnew_edit = nullptr;
    QLabel *notice_label = nullptr;
    // The view's own rollback runs: its entry goes with the lists it rereads when it ends.
    bool restoring = false;
};

#endif // OVERVIEW_H
