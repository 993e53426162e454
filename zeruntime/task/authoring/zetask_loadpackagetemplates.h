#ifndef ZETASK_LOADPACKAGETEMPLATES_H
#define ZETASK_LOADPACKAGETEMPLATES_H

#include "zepackagefiletask.h"
#include "model/zeconfigtemplatedata.h"

#include <QList>
#include <QScopedPointer>

namespace zemo {

// Reads the debconf templates of one ".deb" file for the authoring program: dpkg unpacks the
// package's control data into a private directory, and every "templates" or "*.templates"
// file there is read. Construct it with the path, start it, and once its thread has finished
// read code(), content() (the files' texts, each trimmed, joined by a line feed) and
// templates() (one entry per question). A package without templates ends with 0 and empty
// results.
class ZeTask_LoadPackageTemplates : public ZePackageFileTask
{
    Q_OBJECT

public:
    explicit ZeTask_LoadPackageTemplates(const QString &filepath, QObject *parent = nullptr);
    ~ZeTask_LoadPackageTemplates() override;

    QString content() const;
    QList<ZeConfigTemplateData> templates() const;

    // The questions of a text in debconf's templates format: per stanza with a Template field,
    // its name as config, its Type, its Default as value and its Description (the synopsis,
    // then the extended lines with " ." as an empty line). Translated fields are not read.
    static QList<ZeConfigTemplateData> parse_templates(const QString &text);

protected:
    void run() override;

private:
    // Reads the files in the given order; false once a file fails or an interruption came, with
    // the result settled.
    bool read_templates_files(const QString &directory, const QStringList &names, QStringList *texts);

    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZETASK_LOADPACKAGETEMPLATES_H
