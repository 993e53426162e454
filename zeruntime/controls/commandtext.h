#ifndef COMMANDTEXT_H
#define COMMANDTEXT_H

#include <QString>
#include <QStringList>

// Plain text that tells a user commands to type: the program's own console command, or a dpkg
// command, each written after a colon to the end of its line. As rich text every command stands
// whole on a line of its own that never breaks, neither at its blanks nor at its hyphens, so that
// it is read, selected and copied as it is typed; everything else is escaped, its lines kept.
//
//     const QStringList commands = CommandText::commands(text);
//     label->setTextFormat(commands.isEmpty() ? Qt::PlainText : Qt::RichText);
//     label->setText(commands.isEmpty() ? text : CommandText::to_html(text));
class CommandText
{
public:
    // The commands of the text, in their order.
    static QStringList commands(const QString &text);
    static QString to_html(const QString &text);
};

#endif // COMMANDTEXT_H
