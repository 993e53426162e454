#ifndef FRAMEDTEXTATTRIBUTE_H
#define FRAMEDTEXTATTRIBUTE_H

#include <QObject>
#include <QTextObjectInterface>

class SyntaxStyle;
class QTextCursor;

// Draws a rounded frame around a piece of text. A frame is a zero-size inline object put in
// front of the text, carrying the text, so the text keeps its place and the frame is drawn
// over it. Register an instance with the document layout for type(), frame() selections,
// and clear() a document to take every frame out again.
class FramedTextAttribute : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr int type = 101;

    explicit FramedTextAttribute(QObject *parent = nullptr);

    void setSyntaxStyle(SyntaxStyle *style);
    SyntaxStyle *syntaxStyle() const;

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
                    const QTextFormat &format) override;

    void frame(QTextCursor cursor);
    void clear(QTextCursor cursor);

private:
    SyntaxStyle *m_syntaxStyle;
};

#endif // FRAMEDTEXTATTRIBUTE_H
