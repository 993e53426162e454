#include "task/backup/zereinstallorder.h"

#include <QtTest>

using zemo::ZeReinstallOrder;

namespace {

// The package of the short name: "amd64" and "i386" are the instances of the Multi-Arch: same
// zpm 1.0, "zother" a package of its own between them.
ZeReinstallOrder::Package package(const QString &short_name)
{
    ZeReinstallOrder::Package package;
    package.data.version = QStringLiteral("1.0");
    if (short_name == QLatin1String("zother")) {
        package.data.name = short_name;
        package.data.arch = zemo::ZeMetaType::AT_Any;
    } else {
        package.data.name = QStringLiteral("zpm");
        package.data.arch = short_name == QLatin1String("i386") ? zemo::ZeMetaType::AT_I386 : zemo::ZeMetaType::AT_Amd64;
        package.data.multi_arch = QStringLiteral("same");
    }
    package.archive = short_name;
    return package;
}

// "status version config-version" (the last may be left out, as dpkg leaves it out once it
// is the version) as dpkg's state of the instance.
zemo::ZeDpkgStates::State state(const QString &text, const QString &architecture)
{
    const QStringList words = text.split(QLatin1Char(' '));
    zemo::ZeDpkgStates::State state;
    state.status = words.value(0);
    state.version = words.value(1);
    state.config_version = words.value(2);
    state.architecture = architecture;
    state.error_flag = QStringLiteral("ok");
    state.selection = QStringLiteral("install");
    return state;
}

}

// The order the instances of a Multi-Arch: same pair go back in, from what dpkg shows of each
// where an installation of zpm 2.0 over 1.0 was cut (as dpkg left them in the throwaway root),
// zother keeping its place between them.
class TestZeReinstallOrder : public QObject
{
    Q_OBJECT

private slots:
    void ordersThePairFromWhereDpkgLeftIt_data();
    void ordersThePairFromWhereDpkgLeftIt();
};

void TestZeReinstallOrder::ordersThePairFromWhereDpkgLeftIt_data()
{
    QTest::addColumn<QString>("amd64");
    QTest::addColumn<QString>("i386");
    QTest::addColumn<QString>("unpack");
    QTest::addColumn<QString>("configure");
    QTest::addColumn<QString>("unfinished");
    QTest::newRow("cut in amd64's preinst") << "half-installed 1.0 1.0" << "half-configured 1.0 1.0" << "amd64 zother i386"
                                            << "zpm:amd64 zother:all zpm:i386" << "";
    // i386 stands at 1.0 already: amd64 unpacked first would be held to the shared files on the
    // disk, 2.0's.
    QTest::newRow("cut in i386's preinst") << "unpacked 2.0 1.0" << "half-installed 1.0 1.0" << "i386 zother amd64"
                                           << "zpm:amd64 zother:all zpm:i386" << "";
    // amd64 recorded the digest of 2.0's configuration file: i386 unpacked after it would be
    // held to it; configured after i386 it would find the file differing from i386's record.
    QTest::newRow("cut in amd64's postinst") << "half-configured 2.0 1.0" << "unpacked 2.0 1.0" << "i386 zother amd64"
                                             << "zpm:amd64 zother:all zpm:i386" << "";
    QTest::newRow("cut in amd64's trigger") << "half-configured 2.0 1.0" << "triggers-pending 2.0" << "i386 zother amd64"
                                            << "zpm:amd64 zother:all zpm:i386" << "";
    QTest::newRow("cut in i386's trigger") << "installed 2.0" << "half-configured 2.0 1.0" << "amd64 zother i386"
                                           << "zpm:i386 zother:all zpm:amd64" << "";
    QTest::newRow("both configured at 2.0") << "installed 2.0" << "installed 2.0" << "amd64 zother i386"
                                            << "zpm:amd64 zother:all zpm:i386" << "";
    // amd64 awaits the trigger its postinst activated: neither recorded its configuration.
    QTest::newRow("cut in i386's postinst, amd64 awaiting its trigger")
        << "triggers-awaited 2.0 1.0" << "half-configured 2.0 1.0" << "amd64 zother i386" << "zpm:amd64 zother:all zpm:i386"
        << "zpm:amd64 zpm:i386";
}

void TestZeReinstallOrder::ordersThePairFromWhereDpkgLeftIt()
{
    QFETCH(QString, amd64);
    QFETCH(QString, i386);
    QFETCH(QString, unpack);
    QFETCH(QString, configure);
    QFETCH(QString, unfinished);
    zemo::ZeDpkgStates now;
    now.insert(QStringLiteral("zpm:amd64"), state(amd64, QStringLiteral("amd64")));
    now.insert(QStringLiteral("zpm:i386"), state(i386, QStringLiteral("i386")));
    now.insert(QStringLiteral("zother:all"), state(QStringLiteral("installed 2.0"), QStringLiteral("all")));
    const QStringList given{QStringLiteral("amd64"), QStringLiteral("zother"), QStringLiteral("i386")};
    QList<ZeReinstallOrder::Package> packages;
    for (const QString &name : given)
        packages << package(name);

    const ZeReinstallOrder order(packages, now);
    QCOMPARE(order.unpack_order().join(QLatin1Char(' ')), unpack);
    QCOMPARE(order.configure_order(given).join(QLatin1Char(' ')), configure);
    QCOMPARE(order.unfinished_configuration().join(QLatin1Char(' ')), unfinished);
    // dpkg configures only what it unpacked.
    QCOMPARE(order.configure_order({QStringLiteral("zother")}), QStringList{QStringLiteral("zother:all")});
}

QTEST_GUILESS_MAIN(TestZeReinstallOrder)
#include "tst_zereinstallorder.moc"
