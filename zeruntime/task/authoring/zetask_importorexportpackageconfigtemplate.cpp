#include "zetask_importorexportpackageconfigtemplate.h"

#include "zedefine.h"
#include "zeproject.h"
#include "zexlsxreader.h"
#include "zexlsxwriter.h"

namespace zemo {

namespace {

constexpr int column_count = 5;

}

ZeTask_ImportOrExportPackageConfigTemplate::ZeTask_ImportOrExportPackageConfigTemplate(QSharedPointer<ZeProject> project,
                                                                                       const QString &filepath, Mode mode,
                                                                                       QObject *parent)
    : ZeXlsxTemplateTask(QStringLiteral("ImportOrExportPackageConfigTemplate"), project, filepath, mode, parent)
{
}

ZeTask_ImportOrExportPackageConfigTemplate::~ZeTask_ImportOrExportPackageConfigTemplate() = default;

bool ZeTask_ImportOrExportPackageConfigTemplate::export_template(QString &error, QString &suggestion)
{
    const ZeProject &project = this->project();
    ZeXlsxWriter writer(ZeDefine::instance()->package_config_title());
    writer.write_row(1, {tr("Source"), tr("Package"), tr("Version"), tr("Md5sum"), tr("Force Installation")},
                     ZeXlsxWriter::HeaderStyle);
    if (finish_if_interrupted())
        return false;

    int row = 2;
    for (const QString &source : project.source_names()) {
        if (finish_if_interrupted())
            return false;
        for (const ZePackageData &package : project.packages_of_source(source)) {
            if (finish_if_interrupted())
                return false;
            writer.write_row(row,
                             {package.source, package.name, package.version, package.md5sum,
                              package.force_installation ? QStringLiteral("1") : QStringLiteral("0")},
                             ZeXlsxWriter::BodyStyle);
            ++row;
        }
    }

    writer.set_column_width(1, column_count, 40);
    writer.set_column_width(4, 4, 45);
    if (finish_if_interrupted())
        return false;
    return save(writer, error, suggestion);
}

bool ZeTask_ImportOrExportPackageConfigTemplate::import_template(QString &error, QString &suggestion)
{
    ZeXlsxReader reader;
    if (!reader.open_template(filepath(), ZeDefine::instance()->package_config_title(), column_count, error, suggestion))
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
        ZePackageData package = project().package(cells.at(3), &found);
        if (!found)
            continue;
        // Stored at once: an interruption keeps what the rows before it changed.
        const bool forced = cells.at(4).toInt() != 0;
        if (forced == package.force_installation)
            continue;
        package.force_installation = forced;
        project().update_package(package);
    }
    return true;
}

}
