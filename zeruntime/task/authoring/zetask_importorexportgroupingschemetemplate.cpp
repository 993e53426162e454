#include "zetask_importorexportgroupingschemetemplate.h"

#include "zedefine.h"
#include "zeproject.h"
#include "zexlsxreader.h"
#include "zexlsxwriter.h"

#include <QMap>
#include <QSet>

namespace zemo {

namespace {

constexpr int column_count = 6;

// The binary packages of a source, one "name(version)" a line; a spreadsheet cell breaks
// lines at carriage returns.
QString binary_packages_text(const ZeProject &project, const QString &source)
{
    QStringList texts;
    for (const ZePackageData &package : project.packages_of_source(source))
        texts << QStringLiteral("%1(%2)").arg(package.name, package.version);
    return texts.join(QChar(13));
}

bool flag_from_text(const QString &text)
{
    return text.toInt() != 0;
}

}

ZeTask_ImportOrExportGroupingSchemeTemplate::ZeTask_ImportOrExportGroupingSchemeTemplate(QSharedPointer<ZeProject> project,
                                                                                         const QString &filepath, Mode mode,
                                                                                         QObject *parent)
    : ZeXlsxTemplateTask(QStringLiteral("ImportOrExportGroupingSchemeTemplate"), project, filepath, mode, parent)
{
}

ZeTask_ImportOrExportGroupingSchemeTemplate::~ZeTask_ImportOrExportGroupingSchemeTemplate() = default;

bool ZeTask_ImportOrExportGroupingSchemeTemplate::export_template(QString &error, QString &suggestion)
{
    const ZeProject &project = this->project();
    ZeXlsxWriter writer(ZeDefine::instance()->group_config_title());
    writer.write_row(1,
                     {tr("Category Name"), tr("Group Name"), tr("Source Package"), tr("Binary Package"), tr("Description"),
                      tr("Default Select")},
                     ZeXlsxWriter::HeaderStyle);
    if (finish_if_interrupted())
        return false;

    const QStringList sources = project.source_names();
    QSet<QString> unwritten(sources.cbegin(), sources.cend());
    int row = 2;
    for (const ZeGroupData &group : project.groups_in_category(QString())) {
        if (finish_if_interrupted())
            return false;
        QStringList group_sources = group.sources.values();
        group_sources.sort();
        for (const QString &source : qAsConst(group_sources)) {
            if (finish_if_interrupted())
                return false;
            writer.write_row(row,
                             {group.category, group.name, source, binary_packages_text(project, source), group.description,
                              group.default_selected ? QStringLiteral("1") : QStringLiteral("0")},
                             ZeXlsxWriter::BodyStyle);
            unwritten.remove(source);
            ++row;
        }
    }
    // Sources in no group get a row of their own, ready to be given one.
    for (const QString &source : sources) {
        if (!unwritten.contains(source))
            continue;
        if (finish_if_interrupted())
            return false;
        writer.write_row(row, {QString(), QString(), source, binary_packages_text(project, source), QString()},
                         ZeXlsxWriter::BodyStyle);
        writer.write(row, column_count, QStringLiteral("1"), ZeXlsxWriter::DefaultStyle);
        ++row;
    }

    writer.set_column_width(1, column_count, 30);
    writer.set_column_width(4, 4, 50);
    writer.set_column_width(5, 5, 80);
    if (finish_if_interrupted())
        return false;
    return save(writer, error, suggestion);
}

bool ZeTask_ImportOrExportGroupingSchemeTemplate::import_template(QString &error, QString &suggestion)
{
    ZeXlsxReader reader;
    if (!reader.open_template(filepath(), ZeDefine::instance()->group_config_title(), column_count, error, suggestion))
        return false;

    const QStringList sources = project().source_names();
    QSet<QString> unassigned(sources.cbegin(), sources.cend());
    QMap<QString, ZeGroupData> groups;
    // Row 1 is the header; rows without a value would be skipped anyway.
    for (const int row : reader.rows_from(2)) {
        if (finish_if_interrupted())
            return false;
        const QString category = reader.cell(row, 1);
        const QString name = reader.cell(row, 2);
        const QString source = reader.cell(row, 3);
        // A source goes to the first row that names it; rows without a group are left out.
        if (category.isEmpty() || name.isEmpty() || !unassigned.contains(source))
            continue;
        ZeGroupData &group = groups[name];
        group.category = category;
        group.name = name;
        group.sources.insert(source);
        group.description = reader.cell(row, 5);
        group.default_selected = flag_from_text(reader.cell(row, 6));
        unassigned.remove(source);
    }
    project().set_groups(groups);
    return true;
}

}
