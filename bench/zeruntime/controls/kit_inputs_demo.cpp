// Shows the kit's check boxes, radio buttons, text fields, auto-completion, progress
// indicators and toggles in one window, for a look under Xvfb; run by hand, never installed.
// With --focus the text field takes the focus, with --type the auto-completion opens;
// --shot=FILE saves the whole screen to FILE after a second and quits.
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/autocomplete.h"
#include "controls/checkbox.h"
#include "controls/circularprogress.h"
#include "controls/progress.h"
#include "controls/radiobutton.h"
#include "controls/textfield.h"
#include "controls/toggle.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();

    QWidget window;
    window.resize(720, 560);
    window.setStyleSheet(QStringLiteral("background: white"));
    auto *grid = new QGridLayout(&window);

    auto *checks = new QVBoxLayout;
    auto *checked = new CheckBox;
    checked->setText(QStringLiteral("Back up the system first"));
    checked->setChecked(true);
    checks->addWidget(checked);
    auto *unchecked = new CheckBox;
    unchecked->setText(QStringLiteral("Reboot when done"));
    checks->addWidget(unchecked);
    auto *disabled = new CheckBox;
    disabled->setText(QStringLiteral("Keep old packages (disabled)"));
    disabled->setChecked(true);
    disabled->setEnabled(false);
    checks->addWidget(disabled);
    auto *warning = new CheckBox;
    warning->setText(QStringLiteral("Label on the left"));
    warning->setLabelPosition(Checkable::Left);
    warning->setCheckedColor(QColor("#ff8000"));
    warning->setChecked(true);
    checks->addWidget(warning);
    auto *first = new RadioButton;
    first->setText(QStringLiteral("Full backup"));
    first->setChecked(true);
    checks->addWidget(first);
    auto *second = new RadioButton;
    second->setText(QStringLiteral("Minimum backup"));
    checks->addWidget(second);
    grid->addLayout(checks, 0, 0);

    auto *fields = new QVBoxLayout;
    auto *plain = new TextField;
    plain->setPlaceholderText(QStringLiteral("No label"));
    fields->addWidget(plain);
    auto *labelled = new TextField;
    labelled->setLabel(QStringLiteral("Save path"));
    fields->addWidget(labelled);
    auto *filled = new TextField;
    filled->setLabel(QStringLiteral("Patch name"));
    filled->setText(QStringLiteral("zepilex-3.3.27"));
    fields->addWidget(filled);
    auto *readOnly = new TextField;
    readOnly->setText(QStringLiteral("Disabled field"));
    readOnly->setEnabled(false);
    fields->addWidget(readOnly);
    auto *complete = new AutoComplete;
    complete->setLabel(QStringLiteral("Package"));
    complete->setDataSource({QStringLiteral("libc6"), QStringLiteral("libcurl4"), QStringLiteral("libcap2"),
                             QStringLiteral("bash"), QStringLiteral("coreutils")});
    fields->addWidget(complete);
    fields->addStretch();
    grid->addLayout(fields, 0, 1);

    auto *progressRow = new QVBoxLayout;
    auto *determinate = new Progress;
    determinate->setRange(0, 100);
    determinate->setProgress(40);
    progressRow->addWidget(determinate);
    auto *sliding = new Progress;
    progressRow->addWidget(sliding);
    auto *greyed = new Progress;
    greyed->setEnabled(false);
    progressRow->addWidget(greyed);
    auto *circles = new QHBoxLayout;
    auto *spinner = new CircularProgress;
    circles->addWidget(spinner);
    auto *arc = new CircularProgress;
    arc->setProgressMode(Determinate);
    arc->setValue(70);
    circles->addWidget(arc);
    auto *small = new CircularProgress;
    small->setSize(50);
    circles->addWidget(small);
    auto *cross = new CircularProgress;
    cross->setEnabled(false);
    circles->addWidget(cross);
    progressRow->addLayout(circles);
    grid->addLayout(progressRow, 1, 0);

    auto *toggles = new QHBoxLayout;
    auto *off = new Toggle;
    toggles->addWidget(off);
    auto *on = new Toggle;
    toggles->addWidget(on);
    auto *vertical = new Toggle;
    vertical->setOrientation(Qt::Vertical);
    toggles->addWidget(vertical);
    auto *inactive = new Toggle;
    inactive->setEnabled(false);
    toggles->addWidget(inactive);
    grid->addLayout(toggles, 1, 1);

    window.show();
    window.activateWindow();
    QTimer::singleShot(200, [&] {
        on->setChecked(true);
        vertical->setChecked(true);
        if (arguments.contains(QStringLiteral("--focus")))
            labelled->setFocus();
        if (arguments.contains(QStringLiteral("--type"))) {
            complete->setFocus();
            complete->setText(QStringLiteral("lib"));
            emit complete->textEdited(complete->text());
        }
    });
    for (const QString &argument : arguments) {
        if (!argument.startsWith(QStringLiteral("--shot=")))
            continue;
        const QString file = argument.mid(7);
        QTimer::singleShot(1000, [file] {
            QGuiApplication::primaryScreen()->grabWindow(0).save(file);
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
