#include "model/zepatchfreedata.h"
#include "model/zeprojectdata.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

#include <cstdio>

using namespace zemo;

// The project record, its backup settings and the patch's free part: readers, writers, and the
// indented text that must come out byte for byte the same in every process.
class TestZeProjectData : public QObject
{
    Q_OBJECT

private slots:
    void missingKeysAndUnknownNumbersReadAsDefaults();
    void emptyTextsAreWrittenAsDefaults();
    void failedReadKeepsWhatCameBefore_data();
    void failedReadKeepsWhatCameBefore();
    void packageStaysUnderItsKey();
    void backupSettingsNeverFail();
    void freeDataReading_data();
    void freeDataReading();
    void recordsSurviveARoundTrip();
    void freeDataTakesTheProjectsSharedFields();
    void sharedRecordIsCopiedOnWrite();
    void textIsTheSameInEveryProcess();
};

namespace {

const char *const print_variable = "ZE_TEST_PRINT_PROJECT_TEXT";

ZeOsMatchData rule(const QString &match)
{
    ZeOsMatchData rule;
    rule.match = match;
    rule.id_type = ZeMetaType::OIT_BuildId;
    return rule;
}

// Full of sets with many members, whose iteration order follows the process's hash seed.
ZeProjectData fixture()
{
    ZeProjectData project;
    project.name = QStringLiteral("kernel-fix");
    project.version = QStringLiteral("2.1.0");
    project.whatsnew = QStringLiteral("Line one\n\nLine three");
    project.uuid = QUuid(QStringLiteral("{6f1c8f4e-1c2a-4a4e-9a57-0e7f3b9d2c11}"));
    project.datetime = QDateTime(QDate(2024, 5, 17), QTime(8, 30, 15, 250));
    project.arch = ZeMetaType::AT_Arm64;
    project.passwd = QStringLiteral("secret");
    project.install_mode = ZeMetaType::IM_UpgradeOnly;
    project.script_post_installation = QStringLiteral("#!/bin/sh\nexit 0\n");
    project.sys_target_version = {{QStringLiteral("BuildId"), QStringLiteral("20240517")}};
    project.map_locale_license = {{QStringLiteral("en_US"), QStringLiteral("Licence")}, {QStringLiteral("fr_FR"), QStringLiteral("Licence fr")}};
    project.backup_config.extra_filepath = {{QStringLiteral("/opt/a"), true}, {QStringLiteral("/opt/b"), false}};
    ZeGroupData group;
    group.name = QStringLiteral("core");
    for (int i = 0; i < 30; ++i) {
        project.os_match.insert(rule(QStringLiteral("v%1*").arg(i)));
        project.backup_config.extra_packages.insert(QStringLiteral("pkg%1").arg(i));
        group.sources.insert(QStringLiteral("src%1").arg(i));
    }
    project.map_name_group.insert(group.name, group);
    ZePackageData package;
    package.name = QStringLiteral("linux-image");
    package.md5sum = QStringLiteral("ABCDEF");
    for (int i = 0; i < 22; ++i)
        package.tags.insert(ZeMetaType::Deb822FeatureTag(i));
    project.map_md5sum_package.insert(package.md5sum, package);
    return project;
}

}

void TestZeProjectData::missingKeysAndUnknownNumbersReadAsDefaults()
{
    ZeProjectData project = fixture();
    QVERIFY(ZeProjectData::from_json(project, {{QStringLiteral("name"), QStringLiteral("only")}}));
    QCOMPARE(project.name, QStringLiteral("only"));
    QVERIFY(project.version.isEmpty());
    QVERIFY(project.need_os_reboot && project.need_os_backup && project.rollback_support);
    QVERIFY(project.generate_patchinfo_content && project.allow_laptops_tobe_left_unplugged);
    QVERIFY(project.block_installation_on_unhealthy_environment && project.allow_user_to_view_report);
    QVERIFY(!project.allow_multiple_installations && !project.install_as_many_packages_as_possible);
    QCOMPARE(project.arch, ZeMetaType::AT_Other);
    QCOMPARE(project.install_mode, ZeMetaType::IM_OverwriteInstallation);
    QVERIFY(project.uuid.isNull());
    QVERIFY(!project.datetime.isValid());
    QVERIFY(project.passwd.isEmpty());
    QCOMPARE(project.backup_config, ZeBackupConfigData());
    QVERIFY(project.os_match.isEmpty() && project.map_md5sum_package.isEmpty() && project.map_name_group.isEmpty());
    QVERIFY(project.map_locale_license.isEmpty() && project.sys_target_version.isEmpty());

    ZeProjectData untouched = fixture();
    QVERIFY(!ZeProjectData::from_json(untouched, QJsonObject()));
    QCOMPARE(untouched, fixture());

    const QByteArray unknown = R"({"arch": 99, "install_mode": 3, "backup_config": {"strategy": 3}})";
    QVERIFY(ZeProjectData::from_json(project, QJsonDocument::fromJson(unknown).object()));
    QCOMPARE(project.arch, ZeMetaType::AT_Other);
    QCOMPARE(project.install_mode, ZeMetaType::IM_OverwriteInstallation);
    QCOMPARE(project.backup_config.strategy, ZeMetaType::BS_Full);
}

void TestZeProjectData::emptyTextsAreWrittenAsDefaults()
{
    ZeProjectData project;
    project.version.clear();
    const QJsonObject object = ZeProjectData::to_json(project);
    QCOMPARE(object.value(QLatin1String("name")).toString(), QStringLiteral("update"));
    QCOMPARE(object.value(QLatin1String("version")).toString(), QStringLiteral("1.0.0"));
    QCOMPARE(object.value(QLatin1String("whatsnew")).toString(), QStringLiteral("Dravi Security Update"));
    QVERIFY(project.name.isEmpty() && project.version.isEmpty());
    ZeProjectData read;
    QVERIFY(ZeProjectData::from_json(read, object));
    QCOMPARE(read.name, QStringLiteral("update"));

    project.uuid = QUuid();
    project.datetime = QDateTime();
    const QJsonObject nulls = ZeProjectData::to_json(project);
    QCOMPARE(nulls.value(QLatin1String("uuid")).toString(), QStringLiteral("00000000-0000-0000-0000-000000000000"));
    QVERIFY(nulls.value(QLatin1String("datetime")).isNull());
    QVERIFY(!ZeProjectData::to_json(project, true).contains(QLatin1String("map_md5sum_package")));
}

void TestZeProjectData::failedReadKeepsWhatCameBefore_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("rules");
    QTest::addColumn<bool>("groupsKept");
    const QByteArray rule = R"({"match": "a*", "id_type": 1})";
    QTest::newRow("project: rule list with a number")
        << "project" << QByteArray(R"({"name": "n", "arch": 2, "os_match": [)" + rule + R"(, 3]})") << 1 << true;
    QTest::newRow("project: empty package")
        << "project" << QByteArray(R"({"name": "n", "arch": 2, "os_match": [)" + rule + R"(], "map_md5sum_package": {"A": {}}, "map_name_group": {}})")
        << 1 << true;
    QTest::newRow("project: empty group")
        << "project" << QByteArray(R"({"name": "n", "arch": 2, "map_name_group": {"g": {"name": "g"}, "h": []}})") << 0 << false;
    QTest::newRow("free: rule list with a number")
        << "free" << QByteArray(R"({"name": "n", "arch": 2, "os_match": [)" + rule + R"(, {}]})") << 1 << true;
}

void TestZeProjectData::failedReadKeepsWhatCameBefore()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, input);
    QFETCH(int, rules);
    QFETCH(bool, groupsKept);
    const QJsonObject object = QJsonDocument::fromJson(input).object();
    QVERIFY(!object.isEmpty());
    if (record == QLatin1String("free")) {
        ZePatchFreeData free;
        QVERIFY(!free.from_json(object));
        QCOMPARE(free.name, QStringLiteral("n"));
        QCOMPARE(free.arch, ZeMetaType::AT_Arm64);
        QCOMPARE(free.os_match.size(), rules);
        return;
    }
    ZeProjectData project = fixture();
    QVERIFY(!ZeProjectData::from_json(project, object));
    QCOMPARE(project.name, QStringLiteral("n"));
    QCOMPARE(project.arch, ZeMetaType::AT_Arm64);
    QCOMPARE(project.os_match.size(), rules);
    QCOMPARE(project.map_name_group == fixture().map_name_group, groupsKept);
}

void TestZeProjectData::packageStaysUnderItsKey()
{
    ZeProjectData project;
    const QByteArray json = R"({"map_md5sum_package": {"KEY": {"md5sum": "OTHER", "name": "p"}}})";
    QVERIFY(ZeProjectData::from_json(project, QJsonDocument::fromJson(json).object()));
    QCOMPARE(project.map_md5sum_package.keys(), QStringList{QStringLiteral("KEY")});
    QCOMPARE(project.map_md5sum_package.value(QStringLiteral("KEY")).md5sum, QStringLiteral("OTHER"));
}

void TestZeProjectData::backupSettingsNeverFail()
{
    ZeBackupConfigData backup = fixture().backup_config;
    QVERIFY(ZeBackupConfigData::from_json(QJsonObject(), backup));
    QCOMPARE(backup.default_savepath, QStringLiteral("/backup/zemo-snapshots/"));
    QCOMPARE(backup.alternate_savepath, QStringLiteral("/zemo-snapshots/"));
    QCOMPARE(backup, ZeBackupConfigData());

    const QByteArray json = R"({"default_savepath": 3, "strategy": 1, "allow_user_skip_backup_process": false,
        "extra_filepath": {"/a": 1, "/b": true}, "extra_packages": ["x", 1]})";
    QVERIFY(ZeBackupConfigData::from_json(QJsonDocument::fromJson(json).object(), backup));
    QCOMPARE(backup.default_savepath, QStringLiteral("/backup/zemo-snapshots/"));
    QCOMPARE(backup.strategy, ZeMetaType::BS_Minimum);
    QVERIFY(!backup.allow_user_skip_backup_process);
    QCOMPARE(backup.extra_filepath, (QMap<QString, bool>{{QStringLiteral("/a"), false}, {QStringLiteral("/b"), true}}));
    QCOMPARE(backup.extra_packages, (QSet<QString>{QStringLiteral("x"), QString()}));
}

void TestZeProjectData::freeDataReading_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("expected");
    const QString null_uuid = QStringLiteral("00000000-0000-0000-0000-000000000000");
    QTest::newRow("only a name: no uuid") << QByteArray(R"({"name": "n"})") << "uuid" << QJsonValue(null_uuid);
    QTest::newRow("only a name: no time") << QByteArray(R"({"name": "n"})") << "datetime" << QJsonValue();
    QTest::newRow("only a name: any arch") << QByteArray(R"({"name": "n"})") << "arch" << QJsonValue(0);
    QTest::newRow("only a name: no rules") << QByteArray(R"({"name": "n"})") << "os_match" << QJsonValue(QJsonArray());
    QTest::newRow("arch number") << QByteArray(R"({"arch": 2})") << "arch" << QJsonValue(2);
    QTest::newRow("arch fraction") << QByteArray(R"({"arch": 2.5})") << "arch" << QJsonValue(0);
    QTest::newRow("arch text") << QByteArray(R"({"arch": "2"})") << "arch" << QJsonValue(0);
    QTest::newRow("unknown arch") << QByteArray(R"({"arch": 9})") << "arch" << QJsonValue(8);
    QTest::newRow("unknown build type") << QByteArray(R"({"type": 4})") << "type" << QJsonValue(0);
    QTest::newRow("unknown kind") << QByteArray(R"({"as": -1})") << "as" << QJsonValue(0);
    QTest::newRow("uuid with braces")
        << QByteArray(R"({"uuid": "{6F1C8F4E-1C2A-4A4E-9A57-0E7F3B9D2C11}"})") << "uuid"
        << QJsonValue(QStringLiteral("6f1c8f4e-1c2a-4a4e-9a57-0e7f3b9d2c11"));
    QTest::newRow("uuid nonsense") << QByteArray(R"({"uuid": "not-a-uuid"})") << "uuid" << QJsonValue(null_uuid);
    QTest::newRow("time without milliseconds")
        << QByteArray(R"({"datetime": "2024-05-17T08:30:15"})") << "datetime" << QJsonValue(QStringLiteral("2024-05-17T08:30:15.000"));
    QTest::newRow("flag as text") << QByteArray(R"({"barrier": "true"})") << "barrier" << QJsonValue(false);
    QTest::newRow("twin rules collapse")
        << QByteArray(R"({"os_match": [{"match": "a"}, {"match": "a"}]})") << "os_match"
        << QJsonValue(QJsonArray{QJsonObject{{"match", "a"}, {"os_type", 0}, {"id_type", 0}, {"match_type", 0},
                                             {"case_insensitive", false}, {"match_file", ""}}});
}

void TestZeProjectData::freeDataReading()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, key);
    QFETCH(QJsonValue, expected);
    ZePatchFreeData free;
    QVERIFY(free.from_json(QJsonDocument::fromJson(input).object()));
    QCOMPARE(free.to_json().value(key), expected);

    ZePatchFreeData untouched = free;
    QVERIFY(!untouched.from_json(QJsonObject()));
    QCOMPARE(untouched, free);
}

void TestZeProjectData::recordsSurviveARoundTrip()
{
    const ZeProjectData project = fixture();
    ZeProjectData read;
    QVERIFY(ZeProjectData::from_json(read, ZeProjectData::to_json(project)));
    QCOMPARE(read, project);
    QCOMPARE(ZeProjectData::to_json_text(read), ZeProjectData::to_json_text(project));
    QVERIFY(ZeProjectData() != ZeProjectData());

    ZePatchFreeData free;
    free.name = QStringLiteral("n");
    free.mdxsum = QStringLiteral("0123456789abcdef0123456789abcdef");
    free.arch = ZeMetaType::AT_Loongarch64;
    free.os_match = project.os_match;
    free.encrypted = true;
    free.type = ZeMetaType::BTT_Debian822ComponentSet;
    free.as = ZeMetaType::BAT_FeatureExtensionPacks;
    free.barrier = true;
    ZePatchFreeData free_read;
    QVERIFY(free_read.from_json(free.to_json()));
    QCOMPARE(free_read, free);
    QVERIFY(ZePatchFreeData() != ZePatchFreeData());
}

void TestZeProjectData::freeDataTakesTheProjectsSharedFields()
{
    ZePatchFreeData free;
    free.mdxsum = QStringLiteral("abc");
    free.type = ZeMetaType::BTT_PPFormat;
    free.as = ZeMetaType::BAT_FeatureExtensionPacks;
    free.barrier = true;
    ZeProjectData project = fixture();
    project.passwd.clear();
    free.assign_from_project(project);
    QCOMPARE(free.name, project.name);
    QCOMPARE(free.uuid, project.uuid);
    QCOMPARE(free.datetime, project.datetime);
    QCOMPARE(free.os_match, project.os_match);
    QCOMPARE(free.arch, project.arch);
    QVERIFY(free.mdxsum.isEmpty());
    QVERIFY(!free.encrypted);
    QCOMPARE(free.type, ZeMetaType::BTT_PPFormat);
    QCOMPARE(free.as, ZeMetaType::BAT_FeatureExtensionPacks);
    QVERIFY(free.barrier);
    project.passwd = QStringLiteral("x");
    free.assign_from_project(project);
    QVERIFY(free.encrypted);
}

void TestZeProjectData::sharedRecordIsCopiedOnWrite()
{
    QSharedDataPointer<ZeProjectData> original(new ZeProjectData(fixture()));
    QSharedDataPointer<ZeProjectData> copy = original;
    copy->name = QStringLiteral("changed");
    QCOMPARE(original->name, QStringLiteral("kernel-fix"));
    QCOMPARE(original->ref.loadRelaxed(), 1);

    ZeProjectData assigned;
    assigned = *copy; // a patch's full part is assigned whole
    QCOMPARE(assigned, *copy);
    QCOMPARE(copy->ref.loadRelaxed(), 1);
}

void TestZeProjectData::textIsTheSameInEveryProcess()
{
    QByteArrayList texts;
    QByteArrayList raw_orders;
    for (const char *seed : {"1", "2"}) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(print_variable), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_HASH_SEED"), QLatin1String(seed));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        const QByteArray output = child.readAllStandardOutput();
        const int split = output.indexOf('\n');
        raw_orders.append(output.left(split));
        texts.append(output.mid(split + 1));
    }
    // The seeds do shuffle a set, so equal texts mean the writer sorted it.
    QVERIFY(raw_orders.at(0) != raw_orders.at(1));
    QVERIFY(texts.at(0).contains("\"kernel-fix\""));
    QCOMPARE(texts.at(0), texts.at(1));
    QCOMPARE(texts.at(0), ZeProjectData::to_json_text(fixture()));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(print_variable)) {
        const ZeProjectData project = fixture();
        const QByteArray text = QStringList(project.backup_config.extra_packages.values()).join(QLatin1Char(',')).toUtf8()
            + '\n' + ZeProjectData::to_json_text(project);
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    }
    TestZeProjectData test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zeprojectdata.moc"
