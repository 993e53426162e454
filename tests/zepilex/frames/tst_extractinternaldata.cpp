#include "controls/messagebox.h"
#include "controls/textfield.h"
#include "frames/extractinternaldata.h"
#include "support/zemodalscript.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QtTest>

using zemo::ZeMetaType;

// The extraction form: its shape with and without a key, the form's checks before it is
// accepted, the target buttons, the key's show and hide action and the directory dialog.
class TestExtractInternalData : public QObject
{
    Q_OBJECT

private slots:
    void keyNeedShapesTheForm_data();
    void keyNeedShapesTheForm();
    void formChecks_data();
    void formChecks();
    void cancelAndEscapeReject();
    void targetButtonsAreExclusive();
    void showPasswordActionTogglesEchoAndTexts();
    void browsingEndsThePathWithOneSlash_data();
    void browsingEndsThePathWithOneSlash();
};

namespace {

QAbstractButton *named_button(QWidget *parent, const QString &name)
{
    return parent->findChild<QAbstractButton *>(name);
}

QAbstractButton *button_with_text(QWidget *parent, const QString &text)
{
    const QList<QAbstractButton *> buttons = parent->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

TextField *key_field(QWidget *form)
{
    const QList<TextField *> fields = form->findChildren<TextField *>();
    for (TextField *field : fields) {
        if (!field->isReadOnly())
            return field;
    }
    return nullptr;
}

}

void TestExtractInternalData::keyNeedShapesTheForm_data()
{
    QTest::addColumn<bool>("keyNeeded");
    QTest::addColumn<int>("height");
    QTest::newRow("protected patch") << true << 315;
    QTest::newRow("open patch") << false << 250;
}

void TestExtractInternalData::keyNeedShapesTheForm()
{
    QFETCH(bool, keyNeeded);
    QFETCH(int, height);
    ExtractInternalData form(keyNeeded);
    QCOMPARE(form.size(), QSize(390, height));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.windowTitle(), QStringLiteral("Extract Internal Data"));
    QCOMPARE(form.property("useStyleWindowManager"), QVariant(false));
    QVERIFY(key_field(&form));
    QCOMPARE(!key_field(&form)->isHidden(), keyNeeded);
    QLabel *caption = nullptr;
    for (QLabel *label : form.findChildren<QLabel *>()) {
        if (label->text() == QLatin1String("Extract Passsword"))
            caption = label;
    }
    QVERIFY(caption);
    QCOMPARE(!caption->isHidden(), keyNeeded);
    for (QAbstractButton *button : form.findChildren<QAbstractButton *>()) {
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    }
}

void TestExtractInternalData::formChecks_data()
{
    QTest::addColumn<bool>("keyNeeded");
    QTest::addColumn<QString>("savepath");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("errors");
    QTest::newRow("protected, empty form") << true << QString() << QString()
                                           << " - The extraction target location is not set.\n - No extraction key entered.";
    QTest::newRow("protected, no key") << true << "/root/out/" << QString() << " - No extraction key entered.";
    QTest::newRow("protected, no location") << true << QString() << "key" << " - The extraction target location is not set.";
    QTest::newRow("protected, complete") << true << "/root/out/" << "key" << QString();
    QTest::newRow("open patch, no key") << false << "/root/out/" << QString() << QString();
    QTest::newRow("open patch, no location") << false << QString() << QString()
                                             << " - The extraction target location is not set.";
}

void TestExtractInternalData::formChecks()
{
    QFETCH(bool, keyNeeded);
    QFETCH(QString, savepath);
    QFETCH(QString, password);
    QFETCH(QString, errors);
    ExtractInternalData form(keyNeeded);
    form.set_savepath(savepath);
    form.set_password(password);
    QList<SeenBox> seen;
    ModalScript script;
    script.then([](QWidget *modal) {
        auto *form = qobject_cast<ExtractInternalData *>(modal);
        if (!form)
            return false;
        named_button(form, "ExtractInternalData__start")->click();
        return true;
    });
    if (!errors.isEmpty()) {
        // The form stays open after the warning: it is left with Cancel.
        script.answer_box(0, &seen).then([](QWidget *modal) {
            auto *form = qobject_cast<ExtractInternalData *>(modal);
            if (!form)
                return false;
            named_button(form, "ExtractInternalData__cancel")->click();
            return true;
        });
    }
    const int result = form.exec();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(result, errors.isEmpty() ? 1 : 0);
    if (errors.isEmpty()) {
        QCOMPARE(seen.size(), 0);
        return;
    }
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].type, int(MessageBox::Warning));
    QCOMPARE(seen[0].message, QStringLiteral("Attention Please"));
    QCOMPARE(seen[0].submessage, QStringLiteral("There are some errors in the form"));
    QCOMPARE(seen[0].detail, errors);
    QCOMPARE(seen[0].buttons, QStringList { "Close" });
}

void TestExtractInternalData::cancelAndEscapeReject()
{
    ExtractInternalData form(false);
    form.set_savepath("/root/out/");
    ModalScript script;
    script.then([](QWidget *modal) {
        QTest::keyClick(modal, Qt::Key_Escape);
        return true;
    });
    QCOMPARE(form.exec(), 0);
}

void TestExtractInternalData::targetButtonsAreExclusive()
{
    ExtractInternalData form(false);
    QAbstractButton *project = button_with_text(&form, "Project");
    QAbstractButton *package = button_with_text(&form, "Package");
    QVERIFY(project && package);
    QVERIFY(project->isCheckable() && project->isChecked() && !package->isChecked());
    QCOMPARE(form.target(), ZeMetaType::ETT_Project);

    form.set_target(ZeMetaType::ETT_Package);
    QVERIFY(package->isChecked() && !project->isChecked());
    QCOMPARE(form.target(), ZeMetaType::ETT_Package);

    form.set_target(static_cast<ZeMetaType::ExtractTargetType>(7));
    QCOMPARE(form.target(), ZeMetaType::ETT_Package);

    project->click();
    QVERIFY(project->isChecked() && !package->isChecked());
    QCOMPARE(form.target(), ZeMetaType::ETT_Project);
}

void TestExtractInternalData::showPasswordActionTogglesEchoAndTexts()
{
    ExtractInternalData form(true);
    TextField *field = key_field(&form);
    QVERIFY(field);
    QCOMPARE(field->actions().size(), 1);
    QAction *action = field->actions().first();
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QCOMPARE(action->text(), QStringLiteral("Show Password"));

    action->toggle();
    QCOMPARE(field->echoMode(), QLineEdit::Normal);
    QCOMPARE(action->text(), QStringLiteral("Hide Password"));
    QCOMPARE(action->toolTip(), QStringLiteral("Hide Password"));
    QCOMPARE(action->statusTip(), QStringLiteral("Hide Password"));

    action->toggle();
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QCOMPARE(action->text(), QStringLiteral("Show Password"));
    QCOMPARE(action->toolTip(), QStringLiteral("Show Password"));

    form.set_password("se:cret");
    QCOMPARE(form.password(), QStringLiteral("se:cret"));
}

void TestExtractInternalData::browsingEndsThePathWithOneSlash_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("field");
    QTest::newRow("a directory") << QDir::tempPath() << QDir::tempPath() + "/";
    QTest::newRow("the root directory") << "/" << "/";
    QTest::newRow("cancelled") << QString() << "/kept/";
}

void TestExtractInternalData::browsingEndsThePathWithOneSlash()
{
    QFETCH(QString, chosen);
    QFETCH(QString, field);
    ExtractInternalData form(false);
    form.set_savepath("/kept/");
    QString title;
    bool read_only = false;
    ModalScript script;
    script.then([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return false;
        title = dialog->windowTitle();
        // Run as root, a dialog that could rename, delete or create would do so anywhere.
        read_only = dialog->testOption(QFileDialog::ReadOnly) && dialog->testOption(QFileDialog::DontUseNativeDialog);
        if (chosen.isEmpty()) {
            dialog->reject();
        } else {
            dialog->setDirectory(chosen);
            QMetaObject::invokeMethod(dialog, "accept");
        }
        return true;
    });
    form.browse_savepath();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(title, QStringLiteral("Choose Directory"));
    QVERIFY(read_only);
    QCOMPARE(form.savepath(), field);
}

QTEST_MAIN(TestExtractInternalData)
#include "tst_extractinternaldata.moc"
