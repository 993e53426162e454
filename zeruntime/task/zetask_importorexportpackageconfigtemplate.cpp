#include "zetask_importorexportpackageconfigtemplate.h"

#include "zedefine.h"
#include "zeproject.h"
#include "zexlsxreader.h"
#include "zexlsxwriter.h"

namespace zemo {

namespace {

constexpr int column_count = 5;

}

struct ZeTask_ImportOrExportPackageConfigTemplate::Private
{
    QSharedPointer<ZeProject> project;
    QString filepath;
    Mode mode = Import;
};

ZeTask_ImportOrExportPackageConfigTemplate::ZeTask_ImportOrExportPackageConfigTemplate(QSharedPointer<ZeProject> project,
                                                                                       const QString &filepath, Mode mode,
                                                                                       QObject *parent)
    : ZeTask(QStringLiteral("ImportOrExportPackageConfigTemplate"), parent)
    , d(new Private)
{
    d->project = project;
    d->filepath = filepath;
    d->mode = mode;
}

ZeTask_ImportOrExportPackageConfigTemplate::~ZeTask_ImportOrExportPackageConfigTemplate() = default;

bool ZeTask_ImportOrExportPackageConfigTemplate::export_template(QString &error, QString &suggestion)
{
    const ZeProject &project = *d->project;
    ZeXlsxWriter writer(ZeDefine::instance()->package_config_title());
    const QStringList headers{tr("Source"), tr("Package"), tr("Version"), tr("Md5sum"), tr("Force Installation")};
    for (int column = 1; column <= column_count; ++column)
        writer.write(1, column, headers.at(column - 1), ZeXlsxWriter::HeaderStyle);
    if (finish_if_interrupted())
        return false;

    int row = 2;
    for (const QString &source : project.source_names()) {
        if (finish_if_interrupted())
            return false;
        for (const ZePackageData &package : project.packages_of_source(source)) {
            if (finish_if_interrupted())
                return false;
            const QStringList cells{package.source, package.name, package.version, package.md5sum,
                                    package.force_installation ? QStringLiteral("1") : QStringLiteral("0")};
            for (int column = 1; column <= column_count; ++column)
                writer.write(row, column, cells.at(column - 1), ZeXlsxWriter::BodyStyle);
            ++row;
        }
    }

    writer.set_column_width(1, column_count, 40);
    writer.set_column_width(4, 4, 45);
    if (finish_if_interrupted())
        return false;
    if (!writer.save(d->filepath)) {
        error = tr("File save failed");
        suggestion = tr("Check if the save location is writable");
        return false;
    }
    return true;
}

bool ZeTask_ImportOrExportPackageConfigTemplate::import_template(QString &error, QString &suggestion)
{
    ZeXlsxReader reader;
    if (!reader.open_template(d->filepath, ZeDefine::instance()->package_config_title(), column_count, error, suggestion))
        return false;

    // Row 1 is the header; rows without a value would be skipped anyway.
    for (const int row : reader.rows_from(2)) {
        if (finish_if_interrupted())
            return false;
        QStringList cells;
        for (int column = 1; column <= column_count; ++column)
            cells << reader.cell(row, column);
        if (std::any_of(cells.cbegin(), cells.cend(), [](const QString &cell) { return cell.isEmpty(); }))
            continue;
        bool found = false;
        ZePackageData package = d->project->package(cells.at(3), &found);
        if (!found)
            continue;
        // Stored at once: an interruption keeps what the rows before it changed.
        const bool forced = cells.at(4).toInt() != 0;
        if (forced == package.force_installation)
            continue;
        package.force_installation = forced;
        d->project->update_package(package);
    }
    return true;
}

void ZeTask_ImportOrExportPackageConfigTemplate::run()
{
    QString error;
    QString suggestion;
    bool done = false;
    if (!d->project)
        error = tr("Damaged data.");
    else if (d->mode == Import)
        done = import_template(error, suggestion);
    else if (d->mode == Export)
        done = export_template(error, suggestion);
    if (done)
        finish(0);
    else
        finish(-1, error, suggestion);
}

}
