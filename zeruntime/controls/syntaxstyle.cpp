#include "syntaxstyle.h"

#include <QDebug>
#include <QXmlStreamReader>

namespace {
int underlineStyleOf(const QString &value)
{
    static const QMap<QString, int> styles = {
        {QStringLiteral("SingleUnderline"), QTextCharFormat::SingleUnderline},
        {QStringLiteral("DashUnderline"), QTextCharFormat::DashUnderline},
        {QStringLiteral("DotLine"), QTextCharFormat::DotLine},
        {QStringLiteral("DashDotLine"), QTextCharFormat::DashDotLine},
        {QStringLiteral("DashDotDotLine"), QTextCharFormat::DashDotDotLine},
        {QStringLiteral("WaveUnderline"), QTextCharFormat::WaveUnderline},
        {QStringLiteral("SpellCheckUnderline"), QTextCharFormat::SpellCheckUnderline},
    };
    if (!styles.contains(value)) {
        qDebug() << "Unknown underline value " << value;
        return QTextCharFormat::NoUnderline;
    }
    return styles.value(value);
}

QTextCharFormat formatOf(const QXmlStreamAttributes &attributes)
{
    QTextCharFormat format;
    if (attributes.hasAttribute(QLatin1String("background")))
        format.setBackground(QColor(attributes.value(QLatin1String("background")).toString()));
    if (attributes.hasAttribute(QLatin1String("foreground")))
        format.setForeground(QColor(attributes.value(QLatin1String("foreground")).toString()));
    if (attributes.value(QLatin1String("bold")) == QLatin1String("true"))
        format.setFontWeight(75);
    if (attributes.value(QLatin1String("italic")) == QLatin1String("true"))
        format.setFontItalic(true);
    if (attributes.hasAttribute(QLatin1String("underlineStyle"))) {
        const QString value = attributes.value(QLatin1String("underlineStyle")).toString();
        format.setUnderlineStyle(static_cast<QTextCharFormat::UnderlineStyle>(underlineStyleOf(value)));
    }
    return format;
}
}

SyntaxStyle::SyntaxStyle(QObject *parent)
    : QObject(parent)
    , m_loaded(false)
{
}

bool SyntaxStyle::load(const QString &scheme)
{
    QXmlStreamReader reader(scheme);
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QLatin1String("style-scheme")) {
            if (attributes.hasAttribute(QLatin1String("name")))
                m_name = attributes.value(QLatin1String("name")).toString();
        } else if (reader.name() == QLatin1String("style")) {
            m_formats.insert(attributes.value(QLatin1String("name")).toString(), formatOf(attributes));
        }
    }
    // Styles read before a broken spot are kept: a damaged scheme still colours what it can.
    m_loaded = !reader.hasError();
    return m_loaded;
}

QString SyntaxStyle::name() const
{
    return m_name;
}

bool SyntaxStyle::isLoaded() const
{
    return m_loaded;
}

QTextCharFormat SyntaxStyle::getFormat(const QString &styleName) const
{
    return m_formats.value(styleName);
}

SyntaxStyle *SyntaxStyle::defaultStyle()
{
    static SyntaxStyle style;
    return &style;
}
