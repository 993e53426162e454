#include "model/zeconfigtemplatedata.h"
#include "model/zegroupdata.h"
#include "model/zelimitdata.h"
#include "model/zeosmatchdata.h"
#include "model/zepackagedata.h"

#include <QJsonDocument>
#include <QtTest>

#include <functional>

using namespace zemo;

// The reading rule every record shares: only an empty object is refused, and then the target
// keeps what it held; a value of the wrong JSON type reads as the field's missing-key value.
class TestZeRecordJson : public QObject
{
    Q_OBJECT

private slots:
    void readerFollowsTheSharedRule_data();
    void readerFollowsTheSharedRule();
    void recordsSurviveARoundTrip();
    void equalRulesAreOneSetMember();
    void setsAreWrittenSorted();
    void limitDisplayText_data();
    void limitDisplayText();
    void ruleSentenceFillsGapsAndEscapes_data();
    void ruleSentenceFillsGapsAndEscapes();
};

namespace {

using Reader = std::function<QJsonObject(const QJsonObject &, bool *)>;

// Reads into a target that already holds a sentinel record and hands back the target's JSON,
// so a refused read shows as the sentinel's JSON.
template<typename T>
Reader reader(const T &sentinel)
{
    return [sentinel](const QJsonObject &object, bool *ok) {
        T target = sentinel;
        *ok = T::from_json(object, target);
        return T::to_json(target);
    };
}

ZeLimitData limit_sentinel()
{
    return {QStringLiteral("sentinel"), QStringLiteral("9"), ZeMetaType::LUT_EqualTo};
}

ZeConfigTemplateData template_sentinel()
{
    return {QStringLiteral("sentinel/question"), ZeMetaType::TTT_Password, QStringLiteral("answer"), QStringLiteral("d")};
}

ZeOsMatchData rule_sentinel()
{
    ZeOsMatchData rule;
    rule.match = QStringLiteral("sentinel*");
    rule.os_type = ZeMetaType::OST_DraviOSV10;
    rule.id_type = ZeMetaType::OIT_CustomId;
    rule.case_insensitive = true;
    rule.match_file = QStringLiteral("/etc/sentinel");
    return rule;
}

ZePackageData package_sentinel()
{
    ZePackageData package;
    package.name = QStringLiteral("sentinel");
    package.version = QStringLiteral("1.0-1");
    package.md5sum = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    package.depends = {{limit_sentinel()}};
    package.tags = {ZeMetaType::DFT_Tool};
    return package;
}

ZeGroupData group_sentinel()
{
    ZeGroupData group;
    group.name = QStringLiteral("sentinel");
    group.default_selected = false;
    group.sources = {QStringLiteral("src")};
    return group;
}

const QHash<QString, Reader> &readers()
{
    static const QHash<QString, Reader> table = {
        {QStringLiteral("limit"), reader(limit_sentinel())},
        {QStringLiteral("template"), reader(template_sentinel())},
        {QStringLiteral("rule"), reader(rule_sentinel())},
        {QStringLiteral("package"), reader(package_sentinel())},
        {QStringLiteral("group"), reader(group_sentinel())},
    };
    return table;
}

}

void TestZeRecordJson::readerFollowsTheSharedRule_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("ok");
    // Keys the read target must hold with these values; for a refused read, the sentinel's.
    QTest::addColumn<QByteArray>("expected");

    QStringList records = readers().keys();
    records.sort();
    for (const QString &record : records) {
        QTest::addRow("%s: empty object refused", qPrintable(record)) << record << QByteArray("{}") << false << QByteArray();
    }
    QTest::newRow("limit: only the name") << "limit" << QByteArray(R"({"package_name": "a"})") << true
                                          << QByteArray(R"({"package_name": "a", "limit_version": "", "limit_type": 0})");
    QTest::newRow("limit: type as text") << "limit" << QByteArray(R"({"limit_type": "2"})") << true
                                         << QByteArray(R"({"limit_type": 0, "package_name": ""})");
    QTest::newRow("limit: type as number") << "limit" << QByteArray(R"({"limit_type": 4})") << true
                                           << QByteArray(R"({"limit_type": 4})");
    QTest::newRow("limit: fractional type") << "limit" << QByteArray(R"({"limit_type": 2.5})") << true
                                            << QByteArray(R"({"limit_type": 0})");
    QTest::newRow("limit: unknown type") << "limit" << QByteArray(R"({"limit_type": 7})") << true
                                         << QByteArray(R"({"limit_type": 0})");
    QTest::newRow("limit: only foreign keys") << "limit" << QByteArray(R"({"other": 1})") << true
                                              << QByteArray(R"({"package_name": "", "limit_version": "", "limit_type": 0})");
    QTest::newRow("template: wrong types") << "template" << QByteArray(R"({"config": 5, "type": true, "value": ["x"]})")
                                           << true << QByteArray(R"({"config": "", "type": 0, "value": "", "description": ""})");
    QTest::newRow("template: unknown type") << "template" << QByteArray(R"({"config": "q", "type": 8})") << true
                                            << QByteArray(R"({"config": "q", "type": 0})");
    // A rule of a kind this build does not know keeps it, so that the rule never holds.
    QTest::newRow("rule: unknown kinds kept") << "rule" << QByteArray(R"({"os_type": 3, "id_type": -1, "match_type": 4e9})") << true
                                              << QByteArray(R"({"os_type": 3, "id_type": -1, "match_type": 2147483647})");
    QTest::newRow("rule: flag as text") << "rule" << QByteArray(R"({"case_insensitive": "true", "match_type": 3})") << true
                                        << QByteArray(R"({"case_insensitive": false, "match_type": 3, "id_type": 0, "match_file": ""})");
    QTest::newRow("package: unreadable term refuses all")
        << "package" << QByteArray(R"({"name": "x", "depends": [[{"package_name": "a"}], [{}]]})") << false << QByteArray();
    QTest::newRow("package: term that is no object")
        << "package" << QByteArray(R"({"name": "x", "provides": [["a"]]})") << false << QByteArray();
    QTest::newRow("package: unreadable template refuses all")
        << "package" << QByteArray(R"({"name": "x", "config": [{"config": "q"}, 7]})") << false << QByteArray();
    QTest::newRow("package: non-array or-group stays empty")
        << "package" << QByteArray(R"({"depends": [5], "depends_pre": 5})") << true
        << QByteArray(R"({"depends": [[]], "depends_pre": []})");
    QTest::newRow("package: sizes taken as numbers")
        << "package" << QByteArray(R"({"size": "2.5", "size_installed": true})") << true
        << QByteArray(R"({"size": 2.5, "size_installed": 1})");
    QTest::newRow("package: missing size and arch") << "package" << QByteArray(R"({"name": "p"})") << true
                                                    << QByteArray(R"({"size": 0, "arch": 0, "platform": 0, "priority": 0, "tags": [], "depends": []})");
    QTest::newRow("package: tags form a set") << "package" << QByteArray(R"({"tags": [17, 17, 3, "4"]})") << true
                                              << QByteArray(R"({"tags": [0, 3, 17]})");
    QTest::newRow("package: unknown kinds read as the defaults")
        << "package" << QByteArray(R"({"arch": 9, "platform": 3, "priority": 5, "tags": [22, -1, 5, 1e10, 2.5]})") << true
        << QByteArray(R"({"arch": 8, "platform": 0, "priority": 3, "tags": [0, 5]})");
    QTest::newRow("package: single file name") << "package" << QByteArray(R"({"filelist": "/usr/bin/x"})") << true
                                               << QByteArray(R"({"filelist": ["/usr/bin/x"]})");
    QTest::newRow("group: defaults and odd sources") << "group" << QByteArray(R"({"name": "g", "sources": ["x", 1]})") << true
                                                     << QByteArray(R"({"default_selected": true, "sources": ["", "x"], "category": ""})");
}

void TestZeRecordJson::readerFollowsTheSharedRule()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, input);
    QFETCH(bool, ok);
    QFETCH(QByteArray, expected);

    const Reader read = readers().value(record);
    bool result = !ok;
    const QJsonObject target = read(QJsonDocument::fromJson(input).object(), &result);
    QCOMPARE(result, ok);

    bool unused = false;
    const QJsonObject wanted = ok ? QJsonDocument::fromJson(expected).object() : read(QJsonObject(), &unused);
    QVERIFY(!wanted.isEmpty());
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it)
        QVERIFY2(target.value(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(": ") + QJsonDocument(target).toJson()));
}

void TestZeRecordJson::recordsSurviveARoundTrip()
{
    ZePackageData package;
    package.filename = QStringLiteral("libfoo1_2.0-1_amd64.deb");
    package.valid = true;
    package.platform = ZeMetaType::PP_Dpkg;
    package.name = QStringLiteral("libfoo1");
    package.source = QStringLiteral("foo");
    package.version = QStringLiteral("2.0-1");
    package.arch = ZeMetaType::AT_Amd64;
    package.essential = true;
    package.section = QStringLiteral("contrib/libs");
    package.priority = ZeMetaType::PT_Important;
    package.description = QStringLiteral("Foo\n .\n more");
    package.md5sum = QStringLiteral("A1B2");
    package.size = 12.25;
    package.size_installed = 40;
    package.filelist = QStringList{QStringLiteral("/usr/lib/libfoo.so.1"), QStringLiteral("/usr/share/doc/libfoo1")};
    package.depends = {{{QStringLiteral("libc6"), QStringLiteral("2.28"), ZeMetaType::LUT_GreaterThan_Or_EqualTo},
                        {QStringLiteral("libc6-compat"), QString(), ZeMetaType::LUT_None}},
                       {{QStringLiteral("zlib1g"), QString(), ZeMetaType::LUT_None}}};
    package.depends_breaks = {{{QStringLiteral("foo-old"), QStringLiteral("1.0"), ZeMetaType::LUT_LessThan}}};
    package.provides = {{{QStringLiteral("libfoo"), QStringLiteral("2.0"), ZeMetaType::LUT_EqualTo}}};
    package.config = {template_sentinel(), {QStringLiteral("foo/enable"), ZeMetaType::TTT_Boolean, QStringLiteral("true"), QString()}};
    package.tags = {ZeMetaType::DFT_Runtime, ZeMetaType::DFT_Kernel, ZeMetaType::DFT_MaintainedByDravi};
    package.force_installation = true;

    ZePackageData read;
    QVERIFY(ZePackageData::from_json(ZePackageData::to_json(package), read));
    QCOMPARE(read, package);
    QCOMPARE(qHash(read, 7), qHash(package, 7));
    read.depends[0][1].limit_version = QStringLiteral("1");
    QVERIFY(read != package);

    const ZeOsMatchData rule = rule_sentinel();
    ZeOsMatchData rule_read;
    QVERIFY(ZeOsMatchData::from_json(ZeOsMatchData::to_json(rule), rule_read));
    QCOMPARE(rule_read, rule);
    QCOMPARE(qHash(rule_read, 3), qHash(rule, 3));

    ZeGroupData group = group_sentinel();
    group.verified = true;
    group.enabled = false;
    group.state = QStringLiteral("not here");
    ZeGroupData group_read;
    QVERIFY(ZeGroupData::from_json(ZeGroupData::to_json(group), group_read));
    QCOMPARE(group_read, group); // the runtime fields take no part in equality ...
    QCOMPARE(group_read.enabled, true); // ... and reading resets them
    QCOMPARE(group_read.verified, false);
    QVERIFY(!ZeGroupData::to_json(group).contains(QLatin1String("icon")));
}

void TestZeRecordJson::equalRulesAreOneSetMember()
{
    ZeOsMatchData a = rule_sentinel();
    ZeOsMatchData b = a;
    ZeOsMatchSet set{a, b};
    QCOMPARE(set.size(), 1);
    b.case_insensitive = !b.case_insensitive;
    set.insert(b);
    QCOMPARE(set.size(), 2);

    ZeOsMatchSet read;
    QJsonArray array = os_match_set_to_json(set);
    array.append(array.first()); // a duplicate collapses into its twin
    QVERIFY(os_match_set_from_json(array, read));
    QCOMPARE(read, set);

    array.insert(1, 3); // the first element that is no rule ends the read, keeping the rules before it
    QVERIFY(!os_match_set_from_json(array, read));
    QCOMPARE(read.size(), 1);
}

void TestZeRecordJson::setsAreWrittenSorted()
{
    ZeOsMatchSet rules;
    ZePackageData package;
    ZeGroupData group;
    for (int i = 0; i < 40; ++i) {
        ZeOsMatchData rule;
        rule.match = QString::number(i);
        rules.insert(rule);
        group.sources.insert(QStringLiteral("src%1").arg(i));
        package.tags.insert(ZeMetaType::Deb822FeatureTag(i % 22));
    }
    const QJsonArray rule_array = os_match_set_to_json(rules);
    for (int i = 1; i < rule_array.size(); ++i) {
        QVERIFY(QJsonDocument(rule_array.at(i - 1).toObject()).toJson() < QJsonDocument(rule_array.at(i).toObject()).toJson());
    }
    const QJsonArray sources = ZeGroupData::to_json(group).value(QLatin1String("sources")).toArray();
    QCOMPARE(sources.size(), 40);
    for (int i = 1; i < sources.size(); ++i)
        QVERIFY(sources.at(i - 1).toString() < sources.at(i).toString());
    const QJsonArray tags = ZePackageData::to_json(package).value(QLatin1String("tags")).toArray();
    QCOMPARE(tags.size(), 22);
    for (int i = 0; i < tags.size(); ++i)
        QCOMPARE(tags.at(i).toInt(), i);
}

void TestZeRecordJson::limitDisplayText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no relation hides the version") << int(ZeMetaType::LUT_None) << "1.0" << "libc6";
    QTest::newRow("greater or equal") << int(ZeMetaType::LUT_GreaterThan_Or_EqualTo) << "2.28" << QString::fromUtf8("libc6(\u22652.28)");
    QTest::newRow("not equal") << int(ZeMetaType::LUT_NotEqualTo) << "1.0" << QString::fromUtf8("libc6(\u22601.0)");
    QTest::newRow("less than") << int(ZeMetaType::LUT_LessThan) << "3" << "libc6(<3)";
}

void TestZeRecordJson::limitDisplayText()
{
    QFETCH(int, type);
    QFETCH(QString, version);
    QFETCH(QString, expected);
    QCOMPARE(limit_display_text({QStringLiteral("libc6"), version, ZeMetaType::LimitType(type)}), expected);
}

void TestZeRecordJson::ruleSentenceFillsGapsAndEscapes_data()
{
    QTest::addColumn<int>("idType");
    QTest::addColumn<QString>("match");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("caseInsensitive");
    QTest::addColumn<QString>("expected");
    QTest::newRow("custom id without path or pattern")
        << int(ZeMetaType::OIT_CustomId) << QString() << QString() << true
        << "This rule applies to <b>Any OS</b> for <b>--</b>, taking effect when its <b>matches</b> is <b>'--'</b>, "
           "matched fields are not case sensitive.";
    QTest::newRow("patch texts are escaped")
        << int(ZeMetaType::OIT_CustomId) << "<i>x&y</i>" << "/etc/<b>" << false
        << "This rule applies to <b>Any OS</b> for <b>/etc/&lt;b&gt;</b>, taking effect when its <b>matches</b> is "
           "<b>'&lt;i&gt;x&amp;y&lt;/i&gt;'</b>, matched fields are case sensitive.";
    QTest::newRow("build id ignores the file")
        << int(ZeMetaType::OIT_BuildId) << "v%1*" << "/etc/unused" << false
        << "This rule applies to <b>Any OS</b> for <b>BuildId</b>, taking effect when its <b>matches</b> is "
           "<b>'v%1*'</b>, matched fields are case sensitive.";
}

void TestZeRecordJson::ruleSentenceFillsGapsAndEscapes()
{
    QFETCH(int, idType);
    QFETCH(QString, match);
    QFETCH(QString, file);
    QFETCH(bool, caseInsensitive);
    QFETCH(QString, expected);
    ZeOsMatchData rule;
    rule.id_type = ZeMetaType::OsIdType(idType);
    rule.match = match;
    rule.match_file = file;
    rule.case_insensitive = caseInsensitive;
    QCOMPARE(os_match_rule_text(rule), expected);
}

QTEST_GUILESS_MAIN(TestZeRecordJson)
#include "tst_zerecordjson.moc"
