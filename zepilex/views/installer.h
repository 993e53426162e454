#ifndef INSTALLER_H
#define INSTALLER_H

#include "zemetatype.h"

#include <QMap>
#include <QSharedDataPointer>
#include <QWidget>

class CheckBox;
class FlatButton;
class FlatElement;
class FlowLayout;
class IconButton;
class InstallerPrivate;
struct ModalTaskRun;
class ModularViewUnit;
class NavBar;
class Progress;
class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QTextEdit;
class RadioButton;
class RaisedButton;
class TextField;

namespace zemo {
class ZeTask;
class ZeTask_InstallPatch;
class ZeTask_OsBackup;
struct ZeTaskLog;
struct ZeGroupData;
}

// The installation wizard: one view of the main window that leads from a loaded patch through
// the licence, the module choice, the backup and power advice to the installation and its
// result. One per process, created when a patch is to be loaded:
//
//     Installer::instance()->set_skip_checks(env, match, controller);   // optional
//     if (Installer::load_patch(path)) ...                                // the view is current
//
// Pages that do not apply to the loaded patch are taken out of the page stack, so the step
// bar's item i always belongs to page index i + 1.
class Installer : public QWidget
{
    Q_OBJECT

public:
    static Installer *instance();
    ~Installer() override;

    // Loads the patch into the view under a busy box and makes the view current; false (after
    // the error box) when no patch could be read.
    static bool load_patch(const QString &path);

    void set_skip_checks(bool env, bool match_rules, bool controller);

public slots:
    void init_mimedata();
    void previous_page();
    void next_page();
    void update_controls();
    bool check_unlocked();
    bool check_enabling_controller();
    bool check_matches();
    bool check_group_state();
    void check_backup_savepath();
    void check_power_adapter();
    void start_installation();
    void export_report(bool need_openfile);
    void export_report();
    void display_log();
    void show_technical_details();

public:
    // Takes a fresh system snapshot into the view (skipping the dpkg database when asked);
    // false after its error box, the earlier snapshot then stays.
    bool acquire_system_info(bool skip_dpkg_database);
    // The directory chooser of the backup page; true when a directory on a writable local
    // disk was put into the location field.
    bool select_backup_savepath();
    // Called with the installation task once its thread has ended.
    void installation_finished(zemo::ZeTask_InstallPatch *task);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit Installer(QWidget *parent = nullptr);

    void setup_ui();
    void setup_navigation();
    void setup_overview_page();
    void setup_license_page();
    void setup_module_page();
    void setup_backup_page();
    void setup_power_page();
    void setup_ready_page();
    void setup_installing_page();
    void setup_finish_page();
    void setup_connections();

    // Runs a short task under a busy box and waits for it; false (after the error box and the
    // copy offer) when the run's failure test says so.
    bool run_task_modally(zemo::ZeTask *task, const ModalTaskRun &run);

    void go_home();
    void place_page(QWidget *page, bool present, const QString &item, QStringList &items);
    void init_backup_options();
    void paint_card(QWidget *widget);
    void paint_gradient_title(QWidget *label, int pixel_size, const QColor &from, const QColor &to);
    void paint_empty_hint(QWidget *widget, const QString &text);
    void show_backup_partition_tip();
    // Shows the text (kept whole in the label's "_text") cut at the right to the label's width,
    // the whole text in its tool tip while it is cut; the second form re-cuts after a resize.
    static void show_elided(QLabel *label, const QString &text);
    static void show_elided(QLabel *label);
    bool refuse_close_while_installing();
    void dismiss_interruption_warning();

    // The preparation checks and the backup and power pages.
    bool check_overview();
    bool check_not_installed();
    bool confirm_on_battery();
    bool ask_patch_key(QString &key);
    // The sentences that name the loaded patch's kind, in the user's language.
    enum class KindSentence { NoBackupRisks, CannotBeInstalled, NotApplicable };
    QString kind_sentence(KindSentence sentence) const;
    QSharedPointer<zemo::ZeTask_OsBackup> make_backup_probe(const QString &location) const;
    void wait_for_closed_probe(zemo::ZeTask_OsBackup *probe);

    // The installation run and its end.
    void show_install_log(const zemo::ZeTaskLog &entry);
    void show_install_flow(bool rollback, zemo::ZeMetaType::InstallFlow flow);
    void show_install_step(bool rollback, zemo::ZeMetaType::InstallStep step);
    // The box a finished run ends with: the reboot offer of a patch that needs one, and the
    // ending and cause of every failed run, with no reboot offered when it changed nothing.
    void tell_ending(const zemo::ZeTask_InstallPatch &task);
    // The failed run's own closing words, which the console prints last too, and its cause.
    QString failure_text(const zemo::ZeTask_InstallPatch &task) const;
    // What the finish page says under the patch's name: the failure text, or the way back of a
    // successful run.
    QString finish_note(const zemo::ZeTask_InstallPatch &task) const;

    // The module choice: categories, their check marks, the select-all box and the cards of
    // the current category.
    void rebuild_module_selection();
    void apply_category_check(QListWidgetItem *item);
    void summarise_categories();
    void apply_select_all(int state);
    void select_all_in_category();
    void reverse_selection();
    void show_component_info();
    void show_category_groups(QListWidgetItem *current);
    QList<FlatElement *> group_cards() const;
    void follow_card_toggle(FlatElement *card, const zemo::ZeGroupData &group, QListWidgetItem *item, bool checked);
    void open_card_menu(FlatElement *card, const zemo::ZeGroupData &group);
    void explain_unselectable(const zemo::ZeGroupData &group);

    QSharedDataPointer<InstallerPrivate> d;

    NavBar *nav_bar = nullptr;
    QStackedWidget *page_stack = nullptr;
    QWidget *page_overview = nullptr;
    QWidget *page_license = nullptr;
    QWidget *page_backup = nullptr;
    QWidget *page_module = nullptr;
    QWidget *page_power = nullptr;
    QWidget *page_ready = nullptr;
    QWidget *page_installing = nullptr;
    QWidget *page_finish = nullptr;

    IconButton *technical_details_button = nullptr;
    RaisedButton *prepare_button = nullptr;
    RaisedButton *previous_button = nullptr;
    RaisedButton *next_button = nullptr;
    RaisedButton *start_button = nullptr;
    RaisedButton *retry_button = nullptr;
    RaisedButton *home_button = nullptr;
    RaisedButton *view_report_button = nullptr;
    RaisedButton *view_log_button = nullptr;

    // Overview page.
    QLabel *logo_label = nullptr;
    QLabel *wizard_title_label = nullptr;
    QScrollArea *patch_card = nullptr;
    FlatButton *patch_type_button = nullptr;
    QLabel *patch_name_label = nullptr;
    FlatButton *whats_new_button = nullptr;
    QTextEdit *whats_new_edit = nullptr;

    // Licence page.
    QTextEdit *license_edit = nullptr;
    CheckBox *license_check = nullptr;

    // Module page.
    QLabel *module_hint_label = nullptr;
    QListWidget *category_list = nullptr;
    QScrollArea *group_area = nullptr;
    QWidget *group_container = nullptr;
    FlowLayout *group_layout = nullptr;
    QCheckBox *select_all_check = nullptr;
    QMenu *group_menu = nullptr;
    QAction *group_info_action = nullptr;
    QAction *reverse_selection_action = nullptr;
    QAction *select_all_action = nullptr;

    // Backup page.
    QWidget *backup_card = nullptr;
    QLabel *backup_text_label = nullptr;
    RadioButton *default_backup_radio = nullptr;
    IconButton *backup_partition_warning = nullptr;
    QLabel *backup_partition_tip = nullptr;
    RadioButton *custom_backup_radio = nullptr;
    RadioButton *no_backup_radio = nullptr;
    TextField *backup_path_field = nullptr;
    FlatButton *select_backup_path_button = nullptr;
    QLabel *custom_backup_hint = nullptr;
    QLabel *no_backup_hint = nullptr;

    // Power page.
    QWidget *power_card = nullptr;
    QLabel *ac_status_icon = nullptr;
    QLabel *ac_status_label = nullptr;

    // Ready page.
    QLabel *ready_title_label = nullptr;
    QLabel *ready_hint_label = nullptr;
    QLabel *ready_patch_label = nullptr;

    // Installing page.
    QLabel *step_icon_label = nullptr;
    QLabel *step_title_label = nullptr;
    QLabel *step_detail_label = nullptr;
    NavBar *view_bar = nullptr;
    QStackedWidget *map_log_stack = nullptr;
    Progress *progress_bar = nullptr;
    QLabel *progress_label = nullptr;
    QWidget *map_widget = nullptr;
    QTextEdit *log_view = nullptr;

    // Finish page.
    QLabel *finish_title_label = nullptr;
    QLabel *finish_report_hint = nullptr;
    QLabel *finish_log_hint = nullptr;
    QLabel *finish_patch_label = nullptr;
    QScrollArea *finish_note_area = nullptr;
    QLabel *finish_note_label = nullptr;

    // One tile per InstallStep value.
    QMap<int, ModularViewUnit *> step_units;

    friend class TestInstaller;
    friend class TestInstallerBackupSandbox;
    friend class TestInstallerChecksSandbox;
    friend class TestInstallerRunSandbox;
};

#endif // INSTALLER_H
