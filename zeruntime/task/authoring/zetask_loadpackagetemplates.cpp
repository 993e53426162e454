#include "zetask_loadpackagetemplates.h"

#include "files/zeprivatedirectory.h"
#include "zedefine.h"
#include "zetaskprocess.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace zemo {

namespace {

// One stanza's fields by lower-case name; a continuation line (leading blank) belongs to the
// field before it.
QHash<QString, QStringList> stanza_fields(const QStringList &lines)
{
    QHash<QString, QStringList> fields;
    QString current;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'))) {
            if (!current.isEmpty())
                fields[current].append(line.mid(1));
            continue;
        }
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0) {
            current.clear();
            continue;
        }
        current = line.left(colon).trimmed().toLower();
        fields[current] = QStringList{line.mid(colon + 1).trimmed()};
    }
    return fields;
}

// The first line, then the continuation lines, where debconf writes an empty line as ".".
QString field_text(const QStringList &value)
{
    QStringList lines;
    for (int i = 0; i < value.size(); ++i) {
        const QString line = i == 0 ? value.at(i) : value.at(i).trimmed() == QLatin1String(".") ? QString() : value.at(i);
        lines << line;
    }
    return lines.join(QLatin1Char('\n')).trimmed();
}

}

struct ZeTask_LoadPackageTemplates::Private
{
    QString content;
    QList<ZeConfigTemplateData> templates;
};

ZeTask_LoadPackageTemplates::ZeTask_LoadPackageTemplates(const QString &filepath, QObject *parent)
    : ZePackageFileTask(QStringLiteral("LoadPackageTemplates"), filepath, parent)
    , d(new Private)
{
}

ZeTask_LoadPackageTemplates::~ZeTask_LoadPackageTemplates() = default;

QString ZeTask_LoadPackageTemplates::content() const
{
    return d->content;
}

QList<ZeConfigTemplateData> ZeTask_LoadPackageTemplates::templates() const
{
    return d->templates;
}

QList<ZeConfigTemplateData> ZeTask_LoadPackageTemplates::parse_templates(const QString &text)
{
    const ZeDefine *define = ZeDefine::instance();
    QList<ZeConfigTemplateData> entries;
    QStringList stanza;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i <= lines.size(); ++i) {
        const bool end = i == lines.size() || lines.at(i).trimmed().isEmpty();
        if (!end) {
            stanza << lines.at(i);
            continue;
        }
        const QHash<QString, QStringList> fields = stanza_fields(stanza);
        stanza.clear();
        const QString name = field_text(fields.value(QStringLiteral("template")));
        if (name.isEmpty())
            continue;
        ZeConfigTemplateData entry;
        entry.config = name;
        entry.type = define->template_type_from_string(field_text(fields.value(QStringLiteral("type"))));
        entry.value = field_text(fields.value(QStringLiteral("default")));
        entry.description = field_text(fields.value(QStringLiteral("description")));
        entries << entry;
    }
    return entries;
}

bool ZeTask_LoadPackageTemplates::read_templates_files(const QString &directory, const QStringList &names, QStringList *texts)
{
    for (const QString &name : names) {
        if (finish_if_interrupted())
            return false;
        log(ZeMetaType::Info, tr("Reading ") + name);
        QFile file(QDir(directory).filePath(name));
        if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
            finish(-5, tr("File cannot be opened."));
            return false;
        }
        texts->append(QString::fromUtf8(file.readAll()).trimmed());
        file.close();
    }
    return true;
}

void ZeTask_LoadPackageTemplates::run()
{
    d->content.clear();
    d->templates.clear();
    const std::unique_ptr<ZePrivateDirectory> directory = prepare_package(QStringLiteral("zemo-templates"));
    if (!directory)
        return;

    set_progress(40);
    log(ZeMetaType::Info, tr("Unpacking package control data."));
    ZeTaskProcess dpkg(this);
    if (!run_step(dpkg, true, ZeDefine::instance()->dpkg_program(),
                  {QStringLiteral("-e"), QStringLiteral("--"), package_path(), directory->path()}, -4,
                  tr("'dpkg -e' command returned an error.")))
        return;

    set_progress(60);
    log(ZeMetaType::Info, tr("Query templates data."));
    // The control data is the package's: a "templates" that is a link must not make root read
    // a file outside the directory.
    const QStringList names = QDir(directory->path()).entryList({QStringLiteral("*.templates"), QStringLiteral("templates")},
                                                               QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
    QStringList texts;
    if (!read_templates_files(directory->path(), names, &texts))
        return;

    set_progress(80);
    log(ZeMetaType::Info, tr("Serializing configuration content."));
    d->content = texts.join(QLatin1Char('\n'));
    // File by file: joined by a single line feed, the last stanza of one file and the first of
    // the next would read as one.
    for (const QString &text : qAsConst(texts))
        d->templates += parse_templates(text);

    set_progress(100);
    log(ZeMetaType::Info, tr("Task completion."));
    finish(0);
}

}
