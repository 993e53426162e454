#include "fileviewer.h"

#include "controls/messagebox.h"
#include "zeprivilege.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTextDocument>

void FileViewer::open(QWidget *view, const QString &path, const QString &no_viewer_text, const QString &copied_text)
{
    const QPointer<QWidget> owner(view);
    const auto failed = [owner, path, copied_text](const QString &error, int status) {
        if (!owner)
            return;
        const QString detail = error.isEmpty() ? (status < 0 ? tr("The viewer ended abnormally.")
                                                              : tr("The viewer ended with the exit status %1.").arg(status))
                                               : error;
        offer_path(owner, path, tr("The viewer could not open this file, you can check this file yourself."), detail,
                   copied_text);
    };
    switch (zemo::open_as_invoking_user(path, failed)) {
    case zemo::ViewerStart::Started:
        return;
    case zemo::ViewerStart::NoInvokingUser:
        offer_path(view, path,
                   tr("The program was started by the administrator without a desktop user, and no viewer is ever run "
                      "with administrator rights, you can check this file yourself."),
                   QString(), copied_text);
        return;
    case zemo::ViewerStart::NoViewer:
        offer_path(view, path, no_viewer_text, QString(), copied_text);
        return;
    case zemo::ViewerStart::NotStarted:
        offer_path(view, path, tr("The viewer could not be started, you can check this file yourself."), QString(),
                   copied_text);
        return;
    }
}

void FileViewer::offer_path(QWidget *view, const QString &path, const QString &reason, const QString &detail,
                            const QString &copied_text)
{
    MessageBox tip(MessageBox::Info, tr("Tip"), reason, QString(),
                   { MessageBoxButton { tr("Close"), 0, true }, MessageBoxButton { tr("Copy File Path"), 3, true } }, view);
    // The detail editor reads markup; the viewer's own words are shown as they are.
    if (!detail.isEmpty())
        tip.set_detail(Qt::convertFromPlainText(detail));
    if (tip.exec() == 0)
        return;
    QGuiApplication::clipboard()->setText(path, QClipboard::Clipboard);
    MessageBox done(MessageBox::Success, tr("Successful"), copied_text, QString(), { MessageBoxButton { tr("OK"), 3, true } },
                    view);
    done.exec();
}
