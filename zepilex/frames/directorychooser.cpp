#include "directorychooser.h"

#include <QFileDialog>

QString DirectoryChooser::choose(const QString &caption, const QString &start_directory)
{
    return QFileDialog::getExistingDirectory(nullptr, caption, start_directory,
                                             QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly | QFileDialog::DontUseNativeDialog);
}
