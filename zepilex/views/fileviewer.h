#ifndef FILEVIEWER_H
#define FILEVIEWER_H

#include <QCoreApplication>
#include <QString>

class QWidget;

// Shows a report or a log of the views in the desktop's viewer, run as the user who started the
// program, and tells the user in a box over the view why the file is not shown when it cannot
// be: no viewer installed (the view's own text), a root start without a desktop user, a viewer
// that could not be started or that failed to open the file. Each box offers the file's path,
// and the view's text confirms the copy.
//
//     FileViewer::open(this, path, tr("There is no HTML viewer ..."), tr("The report path has been copied ..."));
class FileViewer
{
    Q_DECLARE_TR_FUNCTIONS(FileViewer)

public:
    static void open(QWidget *view, const QString &path, const QString &no_viewer_text, const QString &copied_text);

private:
    static void offer_path(QWidget *view, const QString &path, const QString &reason, const QString &detail,
                           const QString &copied_text);
};

#endif // FILEVIEWER_H
