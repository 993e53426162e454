#ifndef FILESELECTOR_H
#define FILESELECTOR_H

#include <QDialog>
#include <QSharedDataPointer>

class FileSelectorData;
class IconButton;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QTreeView;
class QVBoxLayout;
class RaisedButton;

// A modal dialog in which the user picks a folder from the tree of directories below "/",
// under a title, an explanatory message and an optional icon. exec() it; after Accepted,
// selected_path() is the chosen folder. Accept appears once an item has been clicked.
class FileSelector : public QDialog
{
    Q_OBJECT

public:
    FileSelector(const QString &title, const QString &message, QWidget *parent = nullptr);
    ~FileSelector() override;

    QString selected_path() const;
    void set_icon(const QPixmap &pixmap);

public slots:
    void create();
    void remove();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setup_ui();
    void setup_model();
    void setup_connections();

    QSharedDataPointer<FileSelectorData> d;
    QLabel *iconLabel;
    QLabel *titleLabel;
    QLabel *messageLabel;
    QGridLayout *headerLayout;
    QTreeView *tree;
    RaisedButton *newFolderButton;
    IconButton *removeFolderButton;
    RaisedButton *acceptButton;
    RaisedButton *cancelButton;
    QHBoxLayout *buttonLayout;
    QVBoxLayout *mainLayout;
};

#endif // FILESELECTOR_H
