#ifndef SINGLECOLUMNFILESYSTEMMODEL_H
#define SINGLECOLUMNFILESYSTEMMODEL_H

#include <QFileSystemModel>

// A file-system model that shows only the name column, for trees that pick a folder.
class SingleColumnFileSystemModel : public QFileSystemModel
{
    Q_OBJECT

public:
    using QFileSystemModel::QFileSystemModel;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
};

#endif // SINGLECOLUMNFILESYSTEMMODEL_H
