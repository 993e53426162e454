#include "help.h"

#include "zepilex.h"

void Help::activate()
{
    static Help *page = [] {
        ZePilex *window = ZePilex::instance();
        Help *created = new Help(window);
        window->view_stack()->addWidget(created);
        return created;
    }();
    ZePilex::instance()->view_stack()->setCurrentWidget(page);
}

Help::Help(QWidget *parent)
    : QStackedWidget(parent)
{
    setStyleSheet(QStringLiteral("QWidget{background:red;}"));
}
