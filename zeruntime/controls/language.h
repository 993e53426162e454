#ifndef LANGUAGE_H
#define LANGUAGE_H

#include <QMap>
#include <QObject>
#include <QStringList>

class QIODevice;

// Word lists grouped in named sections, read from an XML file of <section name="..."> elements
// holding <name> entries; a highlighter's caller turns them into rules, one style per section.
class Language : public QObject
{
    Q_OBJECT

public:
    explicit Language(QIODevice *device = nullptr, QObject *parent = nullptr);

    bool load(QIODevice *device);
    QStringList keys() const;
    QStringList names(const QString &section);
    bool isLoaded() const;

private:
    bool m_loaded;
    QMap<QString, QStringList> m_sections;
};

#endif // LANGUAGE_H
