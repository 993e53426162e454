#include "singlecolumnfilesystemmodel.h"

int SingleColumnFileSystemModel::columnCount(const QModelIndex &) const
{
    return 1;
}
