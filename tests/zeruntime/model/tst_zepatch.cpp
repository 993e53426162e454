#include "model/zepatch.h"

#include <QtTest>

#include <functional>

using namespace zemo;

// A loaded patch answers the descriptive questions from its free part until it is unlocked,
// and everything else from its full part; the queries walk the packages and groups afresh.
class TestZePatch : public QObject
{
    Q_OBJECT

private slots:
    void newPatchAnswersDefaults();
    void descriptionFollowsTheLock();
    void queries_data();
    void queries();
    void legacyGroupsListPackageKeys();
    void licenceFallsBackToEnglish();
};

namespace {

ZePackageData package(const char *md5sum, const char *name, const char *source, bool valid, bool forced, double size,
                      double installed, QSet<ZeMetaType::Deb822FeatureTag> tags = {})
{
    ZePackageData package;
    package.md5sum = QLatin1String(md5sum);
    package.name = QLatin1String(name);
    package.source = QLatin1String(source);
    package.valid = valid;
    package.force_installation = forced;
    package.size = size;
    package.size_installed = installed;
    package.tags = tags;
    return package;
}

ZeGroupData group(const char *name, const char *category, QSet<QString> sources, bool enabled, bool verified)
{
    ZeGroupData group;
    group.name = QLatin1String(name);
    group.category = QLatin1String(category);
    group.sources = sources;
    group.enabled = enabled;
    group.verified = verified;
    return group;
}

// Four sources (one invalid package, one forced, one both), and groups whose runtime flags put
// "zeta" before "compress" and the category "Core" before "Apps"; all but "zeta" are chosen by
// default.
void fill(ZePatch &patch)
{
    ZeProjectData &full = patch.data().full_part;
    for (const ZePackageData &p : {package("M1", "openssl", "openssl", true, false, 10, 30, {ZeMetaType::DFT_Security}),
                                   package("M2", "libssl3", "openssl", true, false, 5, 15, {ZeMetaType::DFT_Runtime}),
                                   package("M3", "SSL-tools", "ssltools", false, true, 7, 9),
                                   package("M4", "zlib1g", "zlib", true, true, 1, 2),
                                   package("M5", "libfoo", "foo", false, false, 3, 4)})
        full.map_md5sum_package.insert(p.md5sum, p);
    for (const ZeGroupData &g : {group("basics", "", {}, true, false),
                                 group("security", "Core", {QStringLiteral("openssl")}, true, true),
                                 group("compress", "Core", {QStringLiteral("zlib")}, false, false),
                                 group("zeta", "Core", {}, true, false),
                                 group("apps", "Apps", {}, true, true),
                                 group("tools", "Extras", {QStringLiteral("ssltools"), QStringLiteral("missing")}, true, false)})
        full.map_name_group.insert(g.name, g);
    full.map_name_group["zeta"].default_selected = false;
}

QString names(const QList<ZePackageData> &packages)
{
    QStringList list;
    for (const ZePackageData &package : packages)
        list.append(package.name);
    return list.join(QLatin1Char(','));
}

QString names(const QList<ZeGroupData> &groups)
{
    QStringList list;
    for (const ZeGroupData &group : groups)
        list.append(group.name);
    return list.join(QLatin1Char(','));
}

QString text(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString text(double value)
{
    return QString::number(value);
}

QString text(const QStringList &list)
{
    return list.join(QLatin1Char(','));
}

}

using Query = std::function<QString(const ZePatch &)>;
Q_DECLARE_METATYPE(Query)

void TestZePatch::newPatchAnswersDefaults()
{
    const ZePatch patch;
    QVERIFY(!patch.unlocked());
    QVERIFY(patch.version().isEmpty());
    QVERIFY(patch.need_os_backup());
    QCOMPARE(patch.backup_default_savepath(), QStringLiteral("/backup/zemo-snapshots/"));
    QCOMPARE(patch.package_count(false, false), 0);
    QVERIFY(patch.categories().isEmpty());
    QCOMPARE(patch.arch(), ZeMetaType::AT_Other);
}

void TestZePatch::descriptionFollowsTheLock()
{
    ZePatch patch;
    patch.data().free_part.name = QStringLiteral("free name");
    patch.data().free_part.barrier = true;
    patch.data().full_part.name = QStringLiteral("full name");
    patch.data().full_part.need_os_reboot = false;
    fill(patch);
    QCOMPARE(patch.name(), QStringLiteral("free name"));
    QCOMPARE(patch.package_count(false, false), 5); // packages come from the full part even while locked
    QVERIFY(!patch.need_os_reboot());
    patch.data().unlocked = true;
    QCOMPARE(patch.name(), QStringLiteral("full name"));
    QCOMPARE(patch.uuid(), patch.data().full_part.uuid);
    QVERIFY(patch.barrier()); // always the free part's
}

void TestZePatch::queries_data()
{
    QTest::addColumn<Query>("query");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, Query query, const QString &expected) { QTest::newRow(name) << query << expected; };
    row("all packages", [](const ZePatch &p) { return text(double(p.package_count(false, false))); }, "5");
    row("invalid packages", [](const ZePatch &p) { return text(double(p.package_count(true, false))); }, "2");
    row("forced packages", [](const ZePatch &p) { return text(double(p.package_count(false, true))); }, "2");
    row("invalid and forced", [](const ZePatch &p) { return text(double(p.package_count(true, true))); }, "1");
    row("sources", [](const ZePatch &p) { return text(p.source_names(false, false)); }, "foo,openssl,ssltools,zlib");
    row("sources of invalid", [](const ZePatch &p) { return text(p.source_names(true, false)); }, "foo,ssltools");
    row("source count", [](const ZePatch &p) { return text(double(p.source_count(false, true))); }, "2");
    row("source package count", [](const ZePatch &p) { return text(double(p.source_package_count("openssl", false, false))); }, "2");
    row("has invalid source", [](const ZePatch &p) { return text(p.has_source("foo")); }, "true");
    row("has unknown source", [](const ZePatch &p) { return text(p.has_source("bar")); }, "false");
    row("total skips invalid", [](const ZePatch &p) { return text(p.total_size(false)); }, "16");
    row("total installed", [](const ZePatch &p) { return text(p.total_size(true)); }, "47");
    row("size of invalid package", [](const ZePatch &p) { return text(p.package_size("M3", false)); }, "7");
    row("size of no package", [](const ZePatch &p) { return text(p.package_size("none", true)); }, "0");
    row("source size", [](const ZePatch &p) { return text(p.source_total_size("openssl", true)); }, "45");
    row("group size", [](const ZePatch &p) { return text(p.group_size("security", false)); }, "15");
    row("group of invalid size", [](const ZePatch &p) { return text(p.group_size("tools", false)); }, "0");
    row("category size", [](const ZePatch &p) { return text(p.category_size("Core", false)); }, "16");
    row("all keys", [](const ZePatch &p) { return text(p.package_md5sums(false, false)); }, "M1,M2,M3,M4,M5");
    row("wildcard is case-sensitive", [](const ZePatch &p) { return names(p.packages_matching("ssl", false, false)); }, "libssl3,openssl");
    row("wildcard inside the text", [](const ZePatch &p) { return names(p.packages_matching("s?l3", false, false)); }, "libssl3");
    row("wildcard bracket", [](const ZePatch &p) { return text(p.package_md5sums_matching("[A-Z]", false, false)); }, "M3");
    row("empty wildcard matches all", [](const ZePatch &p) { return names(p.packages_matching("", false, false)); },
        "SSL-tools,libfoo,libssl3,openssl,zlib1g");
    row("keys by name", [](const ZePatch &p) { return text(p.package_md5sums_by_name("zlib1g", false, false)); }, "M4");
    row("keys with tag", [](const ZePatch &p) { return text(p.package_md5sums_with_tag(ZeMetaType::DFT_Security, false, false)); }, "M1");
    row("sources with tag", [](const ZePatch &p) { return text(p.source_names_with_tag(ZeMetaType::DFT_Runtime, false, false)); }, "openssl");
    row("packages of source", [](const ZePatch &p) { return names(p.packages_of_source("openssl", false, false)); }, "libssl3,openssl");
    row("ungrouped sources", [](const ZePatch &p) { return text(p.group_source_names("", false, false)); }, "foo");
    row("ungrouped packages", [](const ZePatch &p) { return names(p.group_packages("", false, false)); }, "libfoo");
    row("group keys", [](const ZePatch &p) { return text(p.group_package_md5sums("security", false, false)); }, "M1,M2");
    row("group forced packages", [](const ZePatch &p) { return names(p.group_packages("tools", false, true)); }, "SSL-tools");
    row("unknown group packages", [](const ZePatch &p) { return names(p.group_packages("nope", false, false)); }, "");
    row("unknown group", [](const ZePatch &p) {
        bool found = true;
        const ZeGroupData g = p.group("nope", &found);
        return text(found) + g.name + text(g.enabled);
    }, "falsetrue");
    row("known package", [](const ZePatch &p) {
        bool found = false;
        const QString name = p.package("M4", &found).name;
        return name + text(found);
    }, "zlib1gtrue");
    row("group order", [](const ZePatch &p) { return names(p.groups_in_category("")); }, "basics,tools,zeta,apps,compress,security");
    row("group order in category", [](const ZePatch &p) { return text(p.group_names_in_category("Core")); }, "zeta,compress,security");
    row("category order", [](const ZePatch &p) { return text(p.categories()); }, ",Core,Extras,Apps");
    // Chosen by default and still to act on: neither in place (security, apps) nor refused (compress).
    row("default selection", [](const ZePatch &p) { return text(p.default_selection()); }, "basics,tools");
    row("category count", [](const ZePatch &p) { return text(double(p.category_count())); }, "4");
    row("group count", [](const ZePatch &p) { return text(double(p.group_count())); }, "6");
}

void TestZePatch::queries()
{
    QFETCH(Query, query);
    QFETCH(QString, expected);
    ZePatch patch;
    fill(patch);
    patch.data().unlocked = true;
    QCOMPARE(query(patch), expected);
}

void TestZePatch::legacyGroupsListPackageKeys()
{
    ZePatch patch;
    patch.set_legacy_format(true);
    ZeProjectData &full = patch.data().full_part;
    for (const ZePackageData &p : {package("K1", "a", "src", true, false, 1, 10), package("K2", "b", "src", true, false, 2, 20),
                                   package("K3", "c", "other", true, false, 4, 40)})
        full.map_md5sum_package.insert(p.md5sum, p);
    full.map_name_group.insert(QStringLiteral("m"), group("m", "", {QStringLiteral("K1"), QStringLiteral("src")}, true, false));
    QCOMPARE(names(patch.group_packages(QStringLiteral("m"), false, false)), QStringLiteral("a"));
    QCOMPARE(names(patch.group_packages(QString(), false, false)), QStringLiteral("b,c"));
    QVERIFY(patch.group_source_names(QStringLiteral("m"), false, false).isEmpty());
    QVERIFY(patch.group_source_names(QString(), false, false).isEmpty());
    QCOMPARE(patch.group_size(QStringLiteral("m"), true), 10.0);
}

void TestZePatch::licenceFallsBackToEnglish()
{
    ZePatch patch;
    QVERIFY(patch.license(QStringLiteral("fr_FR")).isEmpty());
    patch.data().full_part.map_locale_license.insert(QStringLiteral("en_US"), QStringLiteral("English"));
    patch.data().full_part.map_locale_license.insert(QStringLiteral("zh_CN"), QStringLiteral("Chinese"));
    QCOMPARE(patch.license(QStringLiteral("fr_FR")), QStringLiteral("English"));
    QCOMPARE(patch.license(QString()), QStringLiteral("English"));
    QCOMPARE(patch.license(QStringLiteral("zh_CN.UTF-8")), QStringLiteral("English"));
    QCOMPARE(patch.license(QStringLiteral("zh_CN")), QStringLiteral("Chinese"));
    QCOMPARE(patch.license_locales(), (QSet<QString>{QStringLiteral("en_US"), QStringLiteral("zh_CN")}));
}

QTEST_GUILESS_MAIN(TestZePatch)
#include "tst_zepatch.moc"
