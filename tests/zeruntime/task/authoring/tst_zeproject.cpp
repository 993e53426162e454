#include "support/zepackagefixture.h"
#include "task/authoring/zeproject.h"
#include "zetaskreport.h"

#include <QSemaphore>
#include <QThread>
#include <QtTest>

using zemo::ZeGroupData;
using zemo::ZeMetaType;
using zemo::ZePackageData;
using zemo::ZeProject;

namespace {

zemo::ZeOsMatchData rule(const QString &pattern)
{
    zemo::ZeOsMatchData data;
    data.match = pattern;
    return data;
}

ZeGroupData group_of(const QString &name, const QString &category, const QStringList &sources)
{
    ZeGroupData group;
    group.name = name;
    group.category = category;
    group.sources = QSet<QString>(sources.begin(), sources.end());
    return group;
}

ZePackageData sized(ZePackageData package, double size, double installed)
{
    package.size = size;
    package.size_installed = installed;
    return package;
}

// Calls the setter slot with the value as it is, the way a connected editor would.
void call_setter(ZeProject &project, const QByteArray &setter, const QVariant &value)
{
    const QMetaObject *meta = project.metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() == setter && method.parameterCount() == 1) {
            QVERIFY(method.invoke(&project, Qt::DirectConnection, QGenericArgument(method.parameterTypes().first(), value.constData())));
            return;
        }
    }
    QFAIL(setter.constData());
}

QByteArray signal_signature(const ZeProject &project, const QByteArray &name)
{
    const QMetaObject *meta = project.metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal && method.name() == name)
            return QByteArray("2") + method.methodSignature();
    }
    return QByteArray();
}

QStringList names_of(const QList<ZePackageData> &packages)
{
    QStringList names;
    for (const ZePackageData &package : packages)
        names << package.name;
    return names;
}

}

class TestZeProject : public QObject
{
    Q_OBJECT

private slots:
    void settersAnnounceEachChange_data();
    void settersAnnounceEachChange();
    void changesLeaveEarlierCopiesOfTheRecordAlone();
    void renewingTheUuidKeepsTheModifiedFlag();
    void removalsOfAbsentKeys();
    void replacingGroupsAnnouncesFormerAndNewNames();
    void assigningConfigurationKeepsIdentityPackagesAndGroups();

    void packageFilter_data();
    void packageFilter();
    void packageQueriesAreSortedByName();
    void findPackagesMatchesAShellWildcardCaseSensitively_data();
    void findPackagesMatchesAShellWildcardCaseSensitively();
    void groupMembershipAndUngroupedSources();
    void sizesCountValidPackagesOfMemberSources();

    void summaryWithoutGroupsHasSixColumns();
    void summaryWithGroupsPutsUngroupedPackagesLast();
    void summaryNeverShowsThePasswordAndEscapesProjectTexts();
    void summaryShowsEachRulePatternWhole();

    void onlyOneBackgroundSaveAtATime();
    void backgroundSaveWaitsForARunningChange();
    void destroyingAProjectEndsItsBackgroundSave();
    void aReceiverOfTheSaveMayDeleteTheProject();

private:
    void fill_packages(ZeProject &project);
};

void TestZeProject::settersAnnounceEachChange_data()
{
    QTest::addColumn<QByteArray>("setter");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QVariant>("current");
    QTest::addColumn<QVariant>("next");
    QTest::addColumn<bool>("compares");

    QTest::newRow("name") << QByteArray("set_name") << QByteArray("name_changed") << QVariant(QString()) << QVariant(QString("demo")) << true;
    QTest::newRow("version") << QByteArray("set_version") << QByteArray("version_changed") << QVariant(QString("1.0.0"))
                             << QVariant(QString("2.0")) << true;
    QTest::newRow("architecture") << QByteArray("set_limit_arch") << QByteArray("limit_arch_changed")
                                  << QVariant::fromValue(ZeMetaType::AT_Other) << QVariant::fromValue(ZeMetaType::AT_Arm64) << true;
    QTest::newRow("flag") << QByteArray("set_allow_multiple_installations") << QByteArray("allow_multiple_installations_changed")
                          << QVariant(false) << QVariant(true) << true;
    QTest::newRow("script") << QByteArray("set_script_post_installation") << QByteArray("script_post_installation_changed")
                            << QVariant(QString()) << QVariant(QString("exit 0")) << true;
    QTest::newRow("rule set") << QByteArray("set_os_match") << QByteArray("os_match_changed") << QVariant::fromValue(zemo::ZeOsMatchSet())
                              << QVariant::fromValue(zemo::ZeOsMatchSet{rule("12*")}) << true;
    QMap<QString, QString> versions{{"kernel", "6.1"}};
    QTest::newRow("version map") << QByteArray("set_sys_target_version") << QByteArray("sys_target_version_changed")
                                 << QVariant::fromValue(QMap<QString, QString>()) << QVariant::fromValue(versions) << true;
    QTest::newRow("backup path") << QByteArray("set_backup_default_savepath") << QByteArray("backup_default_savepath_changed")
                                 << QVariant(QString()) << QVariant(QString("/backup/x")) << false;
    QTest::newRow("backup flag") << QByteArray("set_allow_user_skip_backup_process") << QByteArray("allow_user_skip_backup_process_changed")
                                 << QVariant(true) << QVariant(false) << false;
    QTest::newRow("backup packages") << QByteArray("set_backup_extra_packages") << QByteArray("backup_extra_packages_changed")
                                     << QVariant::fromValue(QSet<QString>()) << QVariant::fromValue(QSet<QString>{"bash"}) << false;
}

void TestZeProject::settersAnnounceEachChange()
{
    QFETCH(QByteArray, setter);
    QFETCH(QByteArray, signal);
    QFETCH(QVariant, current);
    QFETCH(QVariant, next);
    QFETCH(bool, compares);

    ZeProject project;
    const QByteArray signature = signal_signature(project, signal);
    QVERIFY(!signature.isEmpty());
    QSignalSpy spy(&project, signature.constData());

    call_setter(project, setter, current);
    QCOMPARE(spy.count(), compares ? 0 : 1);
    QCOMPARE(project.is_modified(), !compares);

    call_setter(project, setter, next);
    QCOMPARE(spy.count(), compares ? 1 : 2);
    QCOMPARE(spy.last().first(), next);
    QVERIFY(project.is_modified());
}

void TestZeProject::changesLeaveEarlierCopiesOfTheRecordAlone()
{
    ZeProject project;
    project.set_name("before");
    const QSharedDataPointer<zemo::ZeProjectData> copy = project.project_data();
    project.set_name("after");
    project.update_package(zefixture::package_record("hello 1.0"));
    QCOMPARE(copy->name, QString("before"));
    QVERIFY(copy->map_md5sum_package.isEmpty());
    QCOMPARE(project.name(), QString("after"));
    QCOMPARE(project.package_count(), 1);
}

void TestZeProject::renewingTheUuidKeepsTheModifiedFlag()
{
    ZeProject project;
    const QUuid before = project.uuid();
    QSignalSpy spy(&project, &ZeProject::uuid_changed);
    project.renew_uuid();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().value<QUuid>(), project.uuid());
    QVERIFY(project.uuid() != before);
    QVERIFY(!project.is_modified());
}

void TestZeProject::removalsOfAbsentKeys()
{
    ZeProject project;
    QSignalSpy packages(&project, &ZeProject::package_changed);
    project.remove_package("ABSENT");
    QCOMPARE(packages.count(), 0);
    QVERIFY(!project.is_modified());

    QSignalSpy groups(&project, &ZeProject::group_changed);
    project.remove_group("absent");
    QCOMPARE(groups.count(), 1);
    QVERIFY(project.is_modified());

    QSignalSpy licenses(&project, &ZeProject::license_changed);
    project.remove_license("fr_FR");
    QCOMPARE(licenses.count(), 1);

    const ZePackageData hello = zefixture::package_record("hello 1.0");
    project.update_package(hello);
    project.remove_package(hello.md5sum);
    QCOMPARE(packages.count(), 2);
    QCOMPARE(packages.last().first().toString(), hello.md5sum);
    QVERIFY(!project.has_package(hello.md5sum));
}

void TestZeProject::replacingGroupsAnnouncesFormerAndNewNames()
{
    ZeProject project;
    project.update_group(group_of("b", "", {}));
    project.update_group(group_of("a", "", {}));
    QSignalSpy spy(&project, &ZeProject::group_changed);
    project.set_groups({{"a", group_of("a", "x", {})}, {"b", group_of("b", "x", {})}, {"c", group_of("c", "", {})}});
    QStringList announced;
    for (const QList<QVariant> &arguments : qAsConst(spy))
        announced << arguments.first().toString();
    QCOMPARE(announced, QStringList({"a", "b", "a", "b", "c"}));
    QCOMPARE(project.group_names("x"), QStringList({"a", "b"}));

    spy.clear();
    project.clear_groups();
    QCOMPARE(spy.count(), 3);
    QCOMPARE(project.group_count(), 0);
}

void TestZeProject::assigningConfigurationKeepsIdentityPackagesAndGroups()
{
    ZeProject project;
    project.set_name("mine");
    project.update_package(zefixture::package_record("hello 1.0"));
    project.update_group(group_of("tools", "", {"hello"}));
    const QUuid uuid = project.uuid();

    zemo::ZeProjectData other;
    other.name = "theirs";
    other.passwd = "secret";
    other.install_mode = ZeMetaType::IM_FullUpgrade;
    other.script_pre_installation = "echo pre";
    other.os_match = {rule("12*")};
    other.backup_config.extra_packages = {"bash"};
    other.map_locale_license.insert("en_US", "Licence");
    other.map_md5sum_package.insert("X", zefixture::package_record("other 1.0"));

    QSignalSpy refresh(&project, &ZeProject::need_refresh);
    QSignalSpy names(&project, &ZeProject::name_changed);
    QSignalSpy passwords(&project, &ZeProject::passwd_changed);
    project.assign_configuration(other);
    QCOMPARE(refresh.count(), 1);
    QCOMPARE(names.count() + passwords.count(), 0);

    QCOMPARE(project.passwd(), QString("secret"));
    QCOMPARE(project.install_mode(), ZeMetaType::IM_FullUpgrade);
    QCOMPARE(project.script_pre_installation(), QString("echo pre"));
    QCOMPARE(project.os_match(), other.os_match);
    QCOMPARE(project.backup_extra_packages(), QSet<QString>{"bash"});
    QCOMPARE(project.license("en_US"), QString("Licence"));
    QCOMPARE(project.name(), QString("mine"));
    QCOMPARE(project.uuid(), uuid);
    QCOMPARE(project.packages_named("hello").size(), 1);
    QCOMPARE(project.package_count(), 1);
    QVERIFY(project.has_group("tools"));
}

void TestZeProject::fill_packages(ZeProject &project)
{
    // Two invalid packages, one of them forced, and a forced valid one.
    const QStringList specs{"libfoo 1.0; Source: foo", "foo-bin 1.0; Source: foo", "!zlib1g 1:1.2; Source: zlib; Force: yes",
                            "Libfoo 2.0; Source: other", "!bar 1.0; Source: bar", "baz 1.0; Source: bar; Force: yes"};
    for (const ZePackageData &package : zefixture::package_records(specs))
        project.update_package(package);
}

void TestZeProject::packageFilter_data()
{
    QTest::addColumn<bool>("only_invalid");
    QTest::addColumn<bool>("only_forced");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sources");

    QTest::newRow("everything") << false << false << QStringList{"Libfoo", "bar", "baz", "foo-bin", "libfoo", "zlib1g"}
                                << QStringList{"bar", "foo", "other", "zlib"};
    QTest::newRow("invalid") << true << false << QStringList{"bar", "zlib1g"} << QStringList{"bar", "zlib"};
    QTest::newRow("forced") << false << true << QStringList{"baz", "zlib1g"} << QStringList{"bar", "zlib"};
    QTest::newRow("invalid and forced") << true << true << QStringList{"zlib1g"} << QStringList{"zlib"};
}

void TestZeProject::packageFilter()
{
    QFETCH(bool, only_invalid);
    QFETCH(bool, only_forced);
    QFETCH(QStringList, names);
    QFETCH(QStringList, sources);
    ZeProject project;
    fill_packages(project);
    QCOMPARE(names_of(project.packages(only_invalid, only_forced)), names);
    QCOMPARE(project.package_count(only_invalid, only_forced), names.size());
    QCOMPARE(project.package_md5sums(only_invalid, only_forced).size(), names.size());
    QCOMPARE(project.source_names(only_invalid, only_forced), sources);
    QCOMPARE(project.source_count(only_invalid, only_forced), sources.size());
}

void TestZeProject::packageQueriesAreSortedByName()
{
    ZeProject project;
    fill_packages(project);
    ZePackageData tagged = project.packages_named("baz").first();
    tagged.tags = {ZeMetaType::DFT_Tool};
    project.update_package(tagged);
    tagged = project.packages_named("bar").first();
    tagged.tags = {ZeMetaType::DFT_Tool, ZeMetaType::DFT_Daemon};
    project.update_package(tagged);

    QCOMPARE(names_of(project.packages_of_source("foo")), QStringList({"foo-bin", "libfoo"}));
    QCOMPARE(project.package_count_of_source("bar", true), 1);
    QCOMPARE(names_of(project.packages_with_tag(ZeMetaType::DFT_Tool)), QStringList({"bar", "baz"}));
    QCOMPARE(project.source_names_with_tag(ZeMetaType::DFT_Daemon), QStringList({"bar"}));
    QCOMPARE(project.package_md5sums_with_tag(ZeMetaType::DFT_Tool, false, true), QStringList{project.packages_named("baz").first().md5sum});
    QVERIFY(project.has_source("zlib"));
    QVERIFY(!project.has_source("zlib1g"));

    bool found = true;
    QCOMPARE(project.package("NONE", &found), ZePackageData());
    QVERIFY(!found);
    QCOMPARE(project.package(tagged.md5sum, &found).name, QString("bar"));
    QVERIFY(found);
}

void TestZeProject::findPackagesMatchesAShellWildcardCaseSensitively_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("plain text anywhere in the name") << "lib" << QStringList{"libfoo", "zlib1g"};
    QTest::newRow("question mark") << "o-b" << QStringList{"foo-bin"};
    QTest::newRow("bracket class") << "[LB]" << QStringList{"Libfoo"};
    QTest::newRow("regular expression signs are plain") << "lib.+" << QStringList{};
    QTest::newRow("empty text finds all") << "" << QStringList{"Libfoo", "bar", "baz", "foo-bin", "libfoo", "zlib1g"};
}

void TestZeProject::findPackagesMatchesAShellWildcardCaseSensitively()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    ZeProject project;
    fill_packages(project);
    QCOMPARE(names_of(project.find_packages(text)), names);
    QCOMPARE(project.find_package_md5sums(text).size(), names.size());
}

void TestZeProject::groupMembershipAndUngroupedSources()
{
    ZeProject project;
    fill_packages(project);
    project.update_group(group_of("base", "system", {"foo", "missing"}));
    project.update_group(group_of("extra", "", {"bar"}));

    QCOMPARE(project.group_source_names("base"), QStringList({"foo"}));
    QCOMPARE(project.group_source_names(""), QStringList({"other", "zlib"}));
    QCOMPARE(project.group_source_names("absent"), QStringList());
    QCOMPARE(names_of(project.packages_of_group("extra")), QStringList({"bar", "baz"}));
    QCOMPARE(names_of(project.packages_of_group("extra", true)), QStringList({"bar"}));
    QCOMPARE(project.group_package_md5sums("").size(), 2);
    QCOMPARE(project.categories(), QStringList({"", "system"}));
    QCOMPARE(project.category_count(), 2);
    QCOMPARE(project.group_names(), QStringList({"base", "extra"}));
    QCOMPARE(project.groups_in_category("system").size(), 1);

    bool found = true;
    QCOMPARE(project.group("absent", &found), ZeGroupData());
    QVERIFY(!found);
}

void TestZeProject::sizesCountValidPackagesOfMemberSources()
{
    ZeProject project;
    const QList<ZePackageData> records = zefixture::package_records({"a1 1; Source: a", "a2 1; Source: a", "!a3 1; Source: a", "b1 1; Source: b"});
    project.update_package(sized(records.at(0), 1, 10));
    project.update_package(sized(records.at(1), 2, 20));
    project.update_package(sized(records.at(2), 4, 40));
    project.update_package(sized(records.at(3), 8, 80));
    project.update_group(group_of("g1", "c", {"a"}));
    project.update_group(group_of("g2", "c", {"a", "b"}));

    QCOMPARE(project.packages_size(false), 15.0);
    QCOMPARE(project.packages_size(true), 150.0);
    QCOMPARE(project.valid_packages_size(false), 11.0);
    QCOMPARE(project.source_size("a", true), 30.0);
    QCOMPARE(project.group_size("g2", false), 11.0);
    QCOMPARE(project.group_size("absent", false), 0.0);
    // The shared source counts once per group.
    QCOMPARE(project.category_size("c", false), 14.0);
}

void TestZeProject::summaryWithoutGroupsHasSixColumns()
{
    ZeProject project;
    project.update_package(zefixture::package_record("hello 1.0"));
    QSharedPointer<zemo::ZeTaskReport> report(new zemo::ZeTaskReport);
    project.summary_text(report);
    QString markdown;
    QVERIFY(report->to_markdown(markdown));
    QVERIFY2(markdown.contains("| Package | Source | Version | Arch | Valid | Force |"), qPrintable(markdown));
    QVERIFY(markdown.contains("| hello | hello | 1\\.0 |"));
    QVERIFY(!markdown.contains("| Group |"));

    project.summary_text(QSharedPointer<zemo::ZeTaskReport>());
}

void TestZeProject::summaryWithGroupsPutsUngroupedPackagesLast()
{
    ZeProject project;
    fill_packages(project);
    project.update_group(group_of("base", "", {"foo"}));
    project.update_group(group_of("extra", "", {"bar"}));
    QSharedPointer<zemo::ZeTaskReport> report(new zemo::ZeTaskReport);
    project.summary_text(report);
    QString markdown;
    QVERIFY(report->to_markdown(markdown));
    QStringList rows;
    for (const QString &line : markdown.split('\n')) {
        if (line.startsWith("| ") && !line.startsWith("| Group") && !line.startsWith("| ----"))
            rows << line.section('|', 1, 2).simplified();
    }
    QCOMPARE(rows, QStringList({"base | foo\\-bin", "base | libfoo", "extra | bar", "extra | baz", "-- | Libfoo", "-- | zlib1g"}));
    QVERIFY(markdown.contains("| Group | Package | Source | Version | Arch | Valid | Force |"));
}

void TestZeProject::summaryNeverShowsThePasswordAndEscapesProjectTexts()
{
    ZeProject project;
    project.set_name("<b>bold</b>");
    project.set_passwd("s3cr3t-key");
    project.set_license("zh_CN", "text");
    project.set_os_match({rule("*bookworm*_<i>")});
    QSharedPointer<zemo::ZeTaskReport> report(new zemo::ZeTaskReport);
    project.summary_text(report);
    QString markdown;
    QVERIFY(report->to_markdown(markdown));
    QVERIFY(!markdown.contains("s3cr3t-key"));
    QVERIFY(markdown.contains("******"));
    QVERIFY(!markdown.contains("<b>bold</b>"));
    QVERIFY(markdown.contains("\\<b\\>bold\\<\\/b\\>"));
    QVERIFY(markdown.contains("zh\\_CN"));
    QVERIFY2(markdown.contains("'\\*bookworm\\*\\_\\<i\\>'"), qPrintable(markdown));
}

// A pattern's blanks are part of it, and a blank line inside it must not end the list of rules
// halfway through a rule's bold pattern.
void TestZeProject::summaryShowsEachRulePatternWhole()
{
    ZeProject project;
    project.set_os_match({rule("  lead"), rule("a\n\n    b\r\nc")});
    QSharedPointer<zemo::ZeTaskReport> report(new zemo::ZeTaskReport);
    project.summary_text(report);
    QString markdown;
    QVERIFY(report->to_markdown(markdown));
    QVERIFY2(markdown.contains("<b>'  lead'</b>"), qPrintable(markdown));
    QVERIFY2(markdown.contains("<b>'a<br><br>    b<br>c'</b>"), qPrintable(markdown));

    QString html;
    QVERIFY(report->to_html(html));
    const QString list = html.section("<strong>OS Match:</strong>", 1).section("</ul>", 0, 0);
    QCOMPARE(list.count("<li>"), 2);
    // Each rule's sentence shows four parts in bold.
    QCOMPARE(list.count("<b>"), 8);
    QCOMPARE(list.count("</b>"), 8);
    QVERIFY2(!html.contains("<pre") && !html.contains("<code"), qPrintable(html));
}

void TestZeProject::onlyOneBackgroundSaveAtATime()
{
    QTemporaryDir dir;
    ZeMetaType::CreateErrorType error;
    QScopedPointer<ZeProject> project(ZeProject::create(dir.path(), "p", &error));
    QVERIFY(project);
    project->set_name("changed");

    QSignalSpy started(project.data(), &ZeProject::save_inprogress);
    QSignalSpy completed(project.data(), &ZeProject::save_completed);
    bool accepted_inside = true;
    connect(project.data(), &ZeProject::save_completed, this, [&] { accepted_inside = project->save_async(); }, Qt::DirectConnection);

    QVERIFY(project->save_async());
    QVERIFY(!project->save_async());
    QVERIFY(completed.wait(10000));
    QCOMPARE(started.count(), 1);
    QCOMPARE(completed.first().at(0).toInt(), 0);
    QCOMPARE(completed.first().at(1).toString(), QString());
    QVERIFY(!accepted_inside);
    QVERIFY(!project->is_modified());

    disconnect(project.data(), &ZeProject::save_completed, this, nullptr);
    QVERIFY(project->save_async());
    QVERIFY(completed.wait(10000));
}

void TestZeProject::backgroundSaveWaitsForARunningChange()
{
    QTemporaryDir dir;
    ZeMetaType::CreateErrorType error;
    QScopedPointer<ZeProject> project(ZeProject::create(dir.path(), "p", &error));
    QVERIFY(project);
    const QString file = project->project_file();

    // A slot connected directly runs inside the change, with the project's mutex held.
    QSemaphore inside, release;
    connect(project.data(), &ZeProject::name_changed, project.data(), [&] {
        inside.release();
        release.acquire();
    }, Qt::DirectConnection);
    QScopedPointer<QThread> editor(QThread::create([&] { project->set_name("edited"); }));
    editor->start();
    QVERIFY(inside.tryAcquire(1, 10000));

    QSignalSpy completed(project.data(), &ZeProject::save_completed);
    QVERIFY(project->save_async());
    QVERIFY(!completed.wait(500));
    QFile before(file);
    QVERIFY(before.open(QIODevice::ReadOnly));
    QVERIFY(!before.readAll().contains("edited"));

    release.release();
    QVERIFY(completed.wait(10000));
    QVERIFY(editor->wait(10000));
    QFile after(file);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QVERIFY(after.readAll().contains("\"edited\""));
}

void TestZeProject::destroyingAProjectEndsItsBackgroundSave()
{
    QTemporaryDir dir;
    ZeMetaType::CreateErrorType error;
    QScopedPointer<ZeProject> project(ZeProject::create(dir.path(), "p", &error));
    QVERIFY(project);
    const QString file = project->project_file();
    for (int i = 0; i < 200; ++i)
        project->update_package(zefixture::package_record(QStringLiteral("package%1 1.0").arg(i)));
    QVERIFY(project->save_async());
    project.reset();

    // Stopped or finished, the file is a whole project, never a part of one.
    ZeMetaType::OpenErrorType open_error;
    QScopedPointer<ZeProject> reopened(ZeProject::open(file, &open_error));
    QVERIFY(reopened);
    QVERIFY(reopened->package_count() == 0 || reopened->package_count() == 200);
}

// Save, then close: the editor deletes the project from the slot that learns the save ended.
void TestZeProject::aReceiverOfTheSaveMayDeleteTheProject()
{
    QTemporaryDir dir;
    ZeMetaType::CreateErrorType error;
    ZeProject *project = ZeProject::create(dir.path(), "p", &error);
    QVERIFY(project);
    const QString file = project->project_file();
    project->set_name("closing");

    const QPointer<ZeProject> alive(project);
    int code = -255;
    connect(project, &ZeProject::save_completed, this, [&](int result) {
        code = result;
        delete project;
    }, Qt::DirectConnection);
    QVERIFY(project->save_async());
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 10000);
    QCOMPARE(code, 0);

    ZeMetaType::OpenErrorType open_error;
    QScopedPointer<ZeProject> reopened(ZeProject::open(file, &open_error));
    QVERIFY(reopened);
    QCOMPARE(reopened->name(), QString("closing"));
}

QTEST_MAIN(TestZeProject)
#include "tst_zeproject.moc"
