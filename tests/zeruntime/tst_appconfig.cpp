#include "appconfig.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestAppConfig : public QObject
{
    Q_OBJECT

private slots:
    void missingKeyGivesTheDefault();
    void everyWriteReachesTheFileAndSignals();
};

void TestAppConfig::missingKeyGivesTheDefault()
{
    QCOMPARE(AppConfig::value(QStringLiteral("never_written"), 7), QVariant(7));
    QVERIFY(!AppConfig::value(QStringLiteral("never_written")).isValid());
}

void TestAppConfig::everyWriteReachesTheFileAndSignals()
{
    QSignalSpy updated(AppConfig::instance(), &AppConfig::config_updated);
    AppConfig::set_value(QStringLiteral("backup_mode"), true);
    AppConfig::set_value(QStringLiteral("backupsavepath"), QStringLiteral("/media/备份 disk"));
    AppConfig::set_value(QStringLiteral("backupsavepath"), QStringLiteral("/media/备份 disk"));
    QCOMPARE(updated.count(), 3);
    QCOMPARE(AppConfig::value(QStringLiteral("backup_mode"), false).toBool(), true);

    QFile file(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/zemo-pilex/zepilex.conf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(file.readAll());
    QVERIFY2(content.contains(QStringLiteral("backup_mode=true")), qPrintable(content));
    QVERIFY2(content.contains(QStringLiteral("backupsavepath=/media/备份 disk")), qPrintable(content));
}

int main(int argc, char *argv[])
{
    // The settings file goes to a private configuration directory, never the user's own.
    QTemporaryDir config_home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_home.path()));
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("zemo-pilex"));
    QCoreApplication::setApplicationName(QStringLiteral("zepilex"));
    TestAppConfig test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appconfig.moc"
