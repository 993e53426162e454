#ifndef TEXTFIELD_H
#define TEXTFIELD_H

#include <QColor>
#include <QLineEdit>
#include <QScopedPointer>

class TextFieldPrivate;

// The kit's single-line entry: a frameless line edit on a transparent background with a thin
// input line at the bottom, an ink bar that grows from its centre while the field has focus,
// and an optional floating label that rests inside the empty field and rises above the text
// on focus or once there is text. Colours come from the theme until one is set explicitly.
class TextField : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QColor textColor WRITE setTextColor READ textColor)
    Q_PROPERTY(QColor inkColor WRITE setInkColor READ inkColor)
    Q_PROPERTY(QColor inputLineColor WRITE setInputLineColor READ inputLineColor)

public:
    explicit TextField(QWidget *parent = nullptr);
    ~TextField() override;

    void setThemeColorsEnabled(bool value);
    bool themeColorsEnabled() const;

    // Only this changes the colour the typed text is drawn in (the palette's Text role).
    void setTextColor(const QColor &color);
    QColor textColor() const;
    // Of the resting label.
    void setLabelColor(const QColor &color);
    QColor labelColor() const;
    // Of the ink bar and of the raised label.
    void setInkColor(const QColor &color);
    QColor inkColor() const;
    void setInputLineColor(const QColor &color);
    QColor inputLineColor() const;

    void setShowLabel(bool value);
    bool hasLabel() const;
    // Also shows the label.
    void setLabel(const QString &label);
    QString label() const;
    void setLabelFontSize(qreal size);
    qreal labelFontSize() const;

    void setShowInputLine(bool value);
    bool hasInputLine() const;

protected:
    TextField(TextFieldPrivate &d, QWidget *parent = nullptr);

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    const QScopedPointer<TextFieldPrivate> d_ptr;
    Q_DECLARE_PRIVATE(TextField)
};

#endif // TEXTFIELD_H
