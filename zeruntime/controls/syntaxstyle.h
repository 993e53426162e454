#ifndef SYNTAXSTYLE_H
#define SYNTAXSTYLE_H

#include <QMap>
#include <QObject>
#include <QString>
#include <QTextCharFormat>

// A named table of text formats read from a style-scheme XML text; the code editor, its
// line-number strip, its highlighter and its occurrence frames take every colour from it.
// Load a scheme with load(), then ask getFormat() for a style by name.
class SyntaxStyle : public QObject
{
    Q_OBJECT

public:
    explicit SyntaxStyle(QObject *parent = nullptr);

    bool load(const QString &scheme);
    QString name() const;
    bool isLoaded() const;
    QTextCharFormat getFormat(const QString &styleName) const;

    // Shared by every editor that is given no scheme of its own; it is never loaded.
    static SyntaxStyle *defaultStyle();

private:
    QString m_name;
    QMap<QString, QTextCharFormat> m_formats;
    bool m_loaded;
};

#endif // SYNTAXSTYLE_H
