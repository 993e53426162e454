#include <QtTest>

#include "zepilexcommandline.h"
#include "zepilexgui.h"

using namespace zemo;

class TestZePilexGui : public QObject
{
    Q_OBJECT

private slots:
    void relaunchCarriesTheWorkingDirectory_data();
    void relaunchCarriesTheWorkingDirectory();
};

void TestZePilexGui::relaunchCarriesTheWorkingDirectory_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("curpath");

    QTest::newRow("plain") << QStringList { "/tmp/selfgz12/zepilex", "--install", "patch" } << "/home/u" << "--curpath=/home/u";
    QTest::newRow("blanks travel as colons") << QStringList { "zepilex", "--info", "a b" } << "/home/u/My Patches"
                                             << "--curpath=/home/u/My:Patches";
}

void TestZePilexGui::relaunchCarriesTheWorkingDirectory()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, directory);
    QFETCH(QString, curpath);

    QByteArray key_input;
    const QStringList relaunched = relaunch_arguments(arguments, directory, key_input);
    QVERIFY(key_input.isEmpty());
    const QStringList expected = arguments + QStringList { "--jumpout", curpath };
    QCOMPARE(relaunched, expected);

    // The root instance is started as the program with these arguments behind it; its parser
    // reads the directory back with its blanks and keeps the patch option as given.
    QList<QByteArray> storage { "/usr/bin/zepilex" };
    for (const QString &argument : relaunched)
        storage.append(argument.toUtf8());
    QVector<char *> argv;
    for (QByteArray &argument : storage)
        argv.append(argument.data());
    ZePilexCommandLine *command_line = ZePilexCommandLine::instance();
    command_line->set_arguments(argv.size(), argv.data());
    QVERIFY(command_line->parse());
    QVERIFY(command_line->is_set(ZePilexCommandLine::JumpOut));
    QCOMPARE(command_line->value(ZePilexCommandLine::CurPath), directory);
    QCOMPARE(command_line->value(ZePilexCommandLine::Install) + command_line->value(ZePilexCommandLine::Info),
             arguments.at(2));
}

QTEST_APPLESS_MAIN(TestZePilexGui)
#include "tst_zepilexgui.moc"
