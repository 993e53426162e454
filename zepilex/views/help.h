#ifndef HELP_H
#define HELP_H

#include <QStackedWidget>

// A page of the main window's view stack kept for the help texts to come; activate() creates
// it on first use and makes it current.
class Help : public QStackedWidget
{
    Q_OBJECT

public:
    static void activate();

private:
    explicit Help(QWidget *parent = nullptr);
};

#endif // HELP_H
