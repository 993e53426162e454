#ifndef DIRECTORYCHOOSER_H
#define DIRECTORYCHOOSER_H

#include <QString>

class QWidget;

// The directory dialog of the window, which runs as root. A file dialog can rename, delete and
// create entries wherever it shows them: this one is read-only and always Qt's own (a desktop's
// dialog would not keep to read-only), so whoever sits at the desktop can only choose.
//
//     const QString directory = DirectoryChooser::choose(this, tr("Choose Directory"), QDir::homePath());
class DirectoryChooser
{
public:
    // The existing directory chosen, empty when the dialog was cancelled. The dialog stands
    // over the parent's window.
    static QString choose(QWidget *parent, const QString &caption, const QString &start_directory);
};

#endif // DIRECTORYCHOOSER_H
