#include "commandtext.h"

#include "zedefine.h"

#include <QRegularExpression>

namespace {

// A line that ends with a command: what comes before it up to its colon (a full-width one in
// Chinese sentences), then the command, which begins with one of the programs and an option.
QRegularExpression command_line_pattern()
{
    const zemo::ZeDefine *define = zemo::ZeDefine::instance();
    const QString programs = QRegularExpression::escape(define->app_binary_path()) + QLatin1Char('|')
                             + QRegularExpression::escape(define->dpkg_program());
    return QRegularExpression(QStringLiteral("^(.*[:\\x{FF1A}])[ \\t]*((?:%1) -\\S.*)$").arg(programs));
}

QString block(const QString &html, const QString &style = QString())
{
    return (style.isEmpty() ? QStringLiteral("<div>") : QStringLiteral("<div style=\"%1\">").arg(style)) + html
           + QStringLiteral("</div>");
}

}

QStringList CommandText::commands(const QString &text)
{
    const QRegularExpression pattern = command_line_pattern();
    QStringList found;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = pattern.match(line);
        if (match.hasMatch())
            found << match.captured(2).trimmed();
    }
    return found;
}

QString CommandText::to_html(const QString &text)
{
    const QRegularExpression pattern = command_line_pattern();
    QString html;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = pattern.match(line);
        if (match.hasMatch()) {
            // A block that is never broken into lines: a command would break at its hyphens.
            html += block(match.captured(1).toHtmlEscaped())
                    + block(match.captured(2).trimmed().toHtmlEscaped(), QStringLiteral("white-space:pre"));
        } else {
            html += block(line.trimmed().isEmpty() ? QStringLiteral("&nbsp;") : line.toHtmlEscaped());
        }
    }
    return html;
}
