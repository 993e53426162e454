#ifndef ZECOMMANDLAYOUT_H
#define ZECOMMANDLAYOUT_H

#include <QString>

class QLabel;
class QTextDocument;

// Whether a command the window shows stands as a user selects and copies it: a line of its own
// (a block of the text's document) laid out on one line, no wider than the width it is shown in;
// a negative width for a view that scrolls sideways. Empty when it does, else what is wrong.
//
//     QCOMPARE(command_layout_fault(label, command), QString());
QString command_layout_fault(const QLabel *label, const QString &command);
QString command_layout_fault(QTextDocument *document, const QString &command, qreal width);

#endif // ZECOMMANDLAYOUT_H
