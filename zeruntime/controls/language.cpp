#include "language.h"

#include <QIODevice>
#include <QXmlStreamReader>

Language::Language(QIODevice *device, QObject *parent)
    : QObject(parent)
    , m_loaded(false)
{
    load(device);
}

bool Language::load(QIODevice *device)
{
    if (!device)
        return false;

    QXmlStreamReader reader(device);
    QString section;
    QStringList entries;
    bool takeText = false;
    // A section is stored when the next one opens (or the file ends), and only when it has
    // entries, so an empty section never shows up in keys().
    while (!reader.atEnd() && !reader.hasError()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && reader.name() == QLatin1String("section")) {
            if (!entries.isEmpty()) {
                m_sections.insert(section, entries);
                entries.clear();
            }
            section = reader.attributes().value(QLatin1String("name")).toString();
        } else if (token == QXmlStreamReader::StartElement && reader.name() == QLatin1String("name")) {
            takeText = true;
        } else if (token == QXmlStreamReader::Characters && takeText) {
            entries.append(reader.text().toString());
            takeText = false;
        }
    }
    if (!entries.isEmpty())
        m_sections.insert(section, entries);
    m_loaded = !reader.hasError();
    return m_loaded;
}

QStringList Language::keys() const
{
    return m_sections.keys();
}

QStringList Language::names(const QString &section)
{
    return m_sections[section];
}

bool Language::isLoaded() const
{
    return m_loaded;
}
