#include "task/zedpkgstates.h"

#include <QTemporaryDir>
#include <QtTest>

class TestZeDpkgStates : public QObject
{
    Q_OBJECT

private slots:
    void dpkgQueryThatCannotStartIsNamedAsTheCause();
};

// dpkg-query gone (a system half restored, a damaged installation): the reading fails with
// the cause, never with an empty text that ends a message "could not be read: ."
void TestZeDpkgStates::dpkgQueryThatCannotStartIsNamedAsTheCause()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", empty.path().toUtf8());
    zemo::ZeDpkgStates states;
    QString error;
    const bool read = states.read(nullptr, &error);
    qputenv("PATH", path);
    QVERIFY(!read);
    QVERIFY2(!error.trimmed().isEmpty(), "the reading failed without a cause");
    QVERIFY(states.is_empty());
}

QTEST_GUILESS_MAIN(TestZeDpkgStates)
#include "tst_zedpkgstates.moc"
