#include "fileselector.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSharedData>
#include <QSharedPointer>
#include <QTreeView>
#include <QVBoxLayout>

#include "iconbutton.h"
#include "raisedbutton.h"
#include "singlecolumnfilesystemmodel.h"
#include "windowchrome.h"
#include "xatomhelper.h"

class FileSelectorData : public QSharedData
{
public:
    QSharedPointer<SingleColumnFileSystemModel> model;
    QString title;
    QString message;
};

namespace {

constexpr int icon_side = 64;
constexpr int button_height = 30;

// One drag at a time in the process, whichever selector it moves.
WindowChrome selector_chrome;

}

FileSelector::FileSelector(const QString &title, const QString &message, QWidget *parent)
    : QDialog(parent)
    , d(new FileSelectorData)
{
    d->title = title;
    d->message = message;
    setup_ui();
    setup_model();
    setup_connections();
}

FileSelector::~FileSelector() = default;

void FileSelector::setup_ui()
{
    XAtomHelper::instance()->apply_window_hints(this);
    connect(XAtomHelper::instance(), &XAtomHelper::compositorToggled, this, [this]() { update(); });
    setAttribute(Qt::WA_Hover);
    setWindowTitle(d->title);
    setProperty("useStyleWindowManager", false);
    setFixedSize(540, 460);

    iconLabel = new QLabel(this);
    iconLabel->setFixedSize(icon_side, icon_side);
    iconLabel->setScaledContents(true);
    iconLabel->setAlignment(Qt::AlignCenter);
    iconLabel->setStyleSheet(QStringLiteral("QLabel{padding:5px;}"));
    iconLabel->setPixmap(windowIcon().pixmap(QSize(icon_side, icon_side), QIcon::Normal, QIcon::Off));
    iconLabel->setVisible(!windowIcon().isNull());

    titleLabel = new QLabel(d->title, this);
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titleLabel->setStyleSheet(QStringLiteral("QLabel{font-size:17px;}"));

    messageLabel = new QLabel(d->message, this);
    messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    messageLabel->setWordWrap(true);
    messageLabel->setStyleSheet(QStringLiteral("QLabel{padding:5px;border-left:3px solid '#0199ff';"
                                               "background:rgba(0,0,0,10);font-size:13px;}"));

    headerLayout = new QGridLayout;
    headerLayout->addWidget(iconLabel, 0, 0, 2, 1);
    headerLayout->addWidget(titleLabel, 0, 1);
    headerLayout->addWidget(messageLabel, 1, 1);
    headerLayout->setColumnStretch(1, 1);
    headerLayout->setRowStretch(0, 1);
    headerLayout->setVerticalSpacing(5);
    headerLayout->setHorizontalSpacing(10);
    headerLayout->setContentsMargins(5, 0, 0, 0);

    tree = new QTreeView(this);
    tree->setStyleSheet(QStringLiteral("QTreeView::item{height:30px;}QWidget{background:rgba(0,0,0,10);}"));
    tree->setHeaderHidden(true);

    newFolderButton = new RaisedButton(this);
    newFolderButton->setRole(ButtonRole::Primary);
    newFolderButton->setFixedHeight(button_height);
    newFolderButton->setIcon(QIcon(QStringLiteral(":/zemo/resource/icon_browse.svg")));
    newFolderButton->setText(tr("New Folder"));
    newFolderButton->setToolTip(tr("New Folder"));
    newFolderButton->setStatusTip(tr("New Folder"));

    removeFolderButton = new IconButton(QIcon(QStringLiteral(":/zemo/resource/icon_remove.svg")), this);
    removeFolderButton->setFixedSize(button_height, button_height);
    removeFolderButton->hide();
    removeFolderButton->setText(tr("Remove Folder"));
    removeFolderButton->setToolTip(tr("Remove Folder"));
    removeFolderButton->setStatusTip(tr("Remove Folder"));

    acceptButton = new RaisedButton(this);
    acceptButton->setRole(ButtonRole::Primary);
    acceptButton->hide();
    acceptButton->setFixedHeight(button_height);
    acceptButton->setIcon(QIcon(QStringLiteral(":/zemo/resource/icon_submit.svg")));
    acceptButton->setText(tr("Accept"));
    acceptButton->setToolTip(tr("Accept"));
    acceptButton->setStatusTip(tr("Accept"));

    cancelButton = new RaisedButton(this);
    cancelButton->setThemeColorsEnabled(false);
    cancelButton->setBackgroundColor(QColor(150, 150, 150));
    cancelButton->setForegroundColor(Qt::white);
    cancelButton->setFixedHeight(button_height);
    cancelButton->setIcon(QIcon(QStringLiteral(":/zemo/resource/icon_back.svg")));
    cancelButton->setText(tr("Cancel"));
    cancelButton->setToolTip(tr("Cancel"));
    cancelButton->setStatusTip(tr("Cancel"));

    buttonLayout = new QHBoxLayout;
    buttonLayout->addWidget(newFolderButton);
    buttonLayout->addWidget(removeFolderButton);
    buttonLayout->addStretch(1);
    buttonLayout->addWidget(acceptButton);
    buttonLayout->addWidget(cancelButton);
    buttonLayout->setSpacing(10);
    buttonLayout->setContentsMargins(0, 0, 0, 0);

    mainLayout = new QVBoxLayout(this);
    mainLayout->addLayout(headerLayout);
    mainLayout->addWidget(tree, 1);
    mainLayout->addLayout(buttonLayout);
    mainLayout->setSpacing(10);
    mainLayout->setContentsMargins(15, 20, 15, 15);
}

void FileSelector::setup_model()
{
    d->model.reset(new SingleColumnFileSystemModel(this));
    d->model->setFilter(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    d->model->setRootPath(QString());
    tree->setModel(d->model.data());
    tree->setHeaderHidden(true);
    const QModelIndex root = d->model->setRootPath(QStringLiteral("/"));
    tree->setRootIndex(root);
    tree->expand(root);
}

void FileSelector::setup_connections()
{
    connect(tree, &QTreeView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            acceptButton->setVisible(true);
    });
    connect(acceptButton, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
}

QString FileSelector::selected_path() const
{
    return d->model->filePath(tree->currentIndex());
}

void FileSelector::set_icon(const QPixmap &pixmap)
{
    iconLabel->setPixmap(pixmap);
    iconLabel->setVisible(!pixmap.isNull());
    setWindowIcon(QIcon(pixmap));
}

void FileSelector::create()
{
}

void FileSelector::remove()
{
}

bool FileSelector::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        if (selector_chrome.follow(this, event))
            setFocus(Qt::OtherFocusReason);
        break;
    case QEvent::Paint:
        WindowChrome::paint_window(this);
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

bool FileSelector::eventFilter(QObject *watched, QEvent *event)
{
    return QDialog::eventFilter(watched, event);
}
