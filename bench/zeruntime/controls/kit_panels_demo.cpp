// Shows the kit's dialog, snackbar, drawer, slider, tabs, scroll bar, app bar, avatar and
// badge in one window, for a look under Xvfb; run by hand, never installed.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/appbar.h"
#include "controls/avatar.h"
#include "controls/badge.h"
#include "controls/dialog.h"
#include "controls/drawer.h"
#include "controls/scrollbar.h"
#include "controls/slider.h"
#include "controls/snackbar.h"
#include "controls/tabs.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();

    QWidget window;
    window.resize(720, 520);
    auto *layout = new QVBoxLayout(&window);

    auto *bar = new AppBar;
    auto *title = new QLabel(QStringLiteral("Kit panels"));
    title->setStyleSheet(QStringLiteral("color: white; font-size: 18px"));
    bar->layout()->addWidget(title);
    auto *avatar = new Avatar(QChar('Z'));
    bar->layout()->addWidget(avatar);
    layout->addWidget(bar);

    auto *tabs = new Tabs;
    tabs->addTab(QStringLiteral("Packages"));
    tabs->addTab(QStringLiteral("History"));
    tabs->addTab(QStringLiteral("Logs"));
    layout->addWidget(tabs);

    auto *row = new QHBoxLayout;
    auto *slider = new Slider;
    slider->setRange(0, 100);
    slider->setValue(40);
    row->addWidget(slider);
    auto *minimum = new Slider;
    row->addWidget(minimum);
    auto *disabled = new Slider;
    disabled->setRange(0, 100);
    disabled->setValue(60);
    disabled->setEnabled(false);
    row->addWidget(disabled);
    auto *scroll = new ScrollBar;
    scroll->setRange(0, 100);
    scroll->setPageStep(20);
    scroll->setValue(30);
    scroll->setHideOnMouseOut(false);
    scroll->setMinimumHeight(120);
    row->addWidget(scroll);
    layout->addLayout(row);

    auto *button = new QPushButton(QStringLiteral("Inbox"));
    button->setFixedSize(120, 40);
    layout->addWidget(button);
    new Badge(QStringLiteral("3"), button);
    layout->addStretch();

    auto *snackbar = new Snackbar(&window);
    auto *drawer = new Drawer(&window);
    auto *drawerContent = new QVBoxLayout;
    drawerContent->addWidget(new QLabel(QStringLiteral("Drawer content")));
    drawerContent->addStretch();
    drawer->setDrawerLayout(drawerContent);
    auto *dialog = new Dialog(&window);
    auto *dialogContent = new QVBoxLayout;
    dialogContent->addWidget(new QLabel(QStringLiteral("A dialog on the kit's panel")));
    dialogContent->addWidget(new QPushButton(QStringLiteral("Close")));
    dialog->setContentLayout(dialogContent);

    window.show();
    QTimer::singleShot(200, [&] {
        tabs->setCurrentTab(1);
        snackbar->addMessage(QStringLiteral("The patch was installed."));
        if (arguments.contains(QStringLiteral("--drawer")))
            drawer->openDrawer();
        if (arguments.contains(QStringLiteral("--dialog")))
            dialog->showDialog();
    });
    return app.exec();
}
