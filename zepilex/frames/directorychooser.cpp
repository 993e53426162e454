#include "directorychooser.h"

#include <QFileDialog>

QString DirectoryChooser::choose(QWidget *parent, const QString &caption, const QString &start_directory)
{
    return QFileDialog::getExistingDirectory(parent, caption, start_directory,
                                             QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly | QFileDialog::DontUseNativeDialog);
}
