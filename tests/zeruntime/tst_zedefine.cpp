#include "zedefine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTranslator>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using zemo::ZeDefine;
using zemo::ZeMetaType;

class TestZeDefine : public QObject
{
    Q_OBJECT

private slots:
    void instanceIsCreatedOnceUnderConcurrentFirstCalls();
    void packageStorePathsHaveSingleSlashes();
    void excludeListsNameTheStoreOwnPaths();
    void digestSaltIsTenPrintableCharacters();
    void desktopEntriesAreValidAndCarryTheInstalledPaths();
    void mimeDefinitionsMapBothSuffixesToTheCompatibilityType();
    void upgradeLockPathFollowsTmpdirOnlyAtReload();
    void installStepOfFlow_data();
    void installStepOfFlow();
    void markdownTemplates_data();
    void markdownTemplates();
    void historyKeysPerAction_data();
    void historyKeysPerAction();
    void displayTextsAndFallbacks_data();
    void displayTextsAndFallbacks();
    void archTypeFromString_data();
    void archTypeFromString();
    void priorityFromStringDoesNotTrim_data();
    void priorityFromStringDoesNotTrim();
    void templateTypeFromString_data();
    void templateTypeFromString();
    void isYes_data();
    void isYes();
    void humanSizes_data();
    void humanSizes();
    void humanSizeTextHasTwoDecimalsAndNoBlank();
    void passwordPattern_data();
    void passwordPattern();
    void snapshotDataDirKeepsTheUuidBraces();
    void componentInfosReportAMissingProgramAsNotInstalled();
    void everyNamedIconIsInTheResources();
    void installStepIconsLoad();
    void translationCataloguesLoad_data();
    void translationCataloguesLoad();
    void textsAreTranslatedOnlyAfterReload();

private:
    static ZeDefine *store() { return ZeDefine::instance(); }
};

void TestZeDefine::instanceIsCreatedOnceUnderConcurrentFirstCalls()
{
    ZeDefine *seen[8] = {};
    std::vector<std::thread> threads;
    for (auto &slot : seen)
        threads.emplace_back([&slot] { slot = ZeDefine::instance(); });
    for (auto &thread : threads)
        thread.join();
    for (ZeDefine *one : seen)
        QCOMPARE(one, seen[0]);
    QVERIFY(seen[0] != nullptr);
    QVERIFY(seen[0]->parent() == nullptr);
}

void TestZeDefine::packageStorePathsHaveSingleSlashes()
{
    QCOMPARE(store()->package_store_dir(), QStringLiteral("/data/.zemo-package/"));
    QCOMPARE(store()->new_package_list_path(), QStringLiteral("/data/.zemo-package/newpackage.list"));
    QVERIFY(!store()->new_package_list_path().contains(QStringLiteral("//")));
}

void TestZeDefine::excludeListsNameTheStoreOwnPaths()
{
    const QStringList excludes = store()->backup_exclude_paths();
    QCOMPARE(excludes.size(), 9);
    QCOMPARE(excludes.mid(1, 3), (QStringList{store()->cache_dir(), store()->patchinfo_path(), store()->package_store_dir()}));
    // A restore never rewinds the record of unfinished installations or what root keeps to know
    // its backups by, as it never rewinds the history, nor takes away its own work files.
    QCOMPARE(excludes.mid(6), (QStringList{store()->install_journal_dir(), store()->root_work_dir(), store()->backup_seal_dir()}));
    const QStringList sensitive = store()->sensitive_exclude_paths();
    QCOMPARE(sensitive.size(), 41);
    QCOMPARE(sensitive.mid(38), (QStringList{store()->install_journal_dir(), store()->root_work_dir(), store()->backup_seal_dir()}));
    QVERIFY(!sensitive.contains(QStringLiteral("/*")));
    QCOMPARE(sensitive.at(1), store()->cache_dir());
    QCOMPARE(sensitive.at(2), store()->patchinfo_path());
    QCOMPARE(store()->backup_source_dirs().size(), 6);
    QCOMPARE(store()->debconf_preset_answers().value(QStringLiteral("linux-base/removing-running-kernel")), QStringLiteral("false"));
}

void TestZeDefine::digestSaltIsTenPrintableCharacters()
{
    const QString salt = store()->digest_salt();
    QCOMPARE(salt.size(), 10);
    for (const QChar c : salt)
        QVERIFY2(c.unicode() > 0x20 && c.unicode() < 0x7f, "salt holds a character outside printable ASCII");
}

void TestZeDefine::desktopEntriesAreValidAndCarryTheInstalledPaths()
{
    const QString manager = store()->desktop_entry_content();
    const QString installer = store()->installer_desktop_entry_content();
    QVERIFY(!manager.endsWith(QLatin1Char('\n')));
    QVERIFY(!installer.endsWith(QLatin1Char('\n')));
    QCOMPARE(manager.split(QLatin1Char('\n')).size(), 11);
    QCOMPARE(installer.split(QLatin1Char('\n')).size(), 13);
    QVERIFY(manager.split(QLatin1Char('\n')).contains(QStringLiteral("Exec=/usr/bin/zepilex --history")));
    QVERIFY(installer.split(QLatin1Char('\n')).contains(QStringLiteral("Exec=/usr/bin/zepilex --install %u")));
    QVERIFY(manager.split(QLatin1Char('\n')).contains(QStringLiteral("Icon=") + store()->app_icon_path()));
    QVERIFY(manager.contains(QStringLiteral("Name[zh_CN]=系统更新管理工具")));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList texts{manager, installer};
    for (int i = 0; i < texts.size(); ++i) {
        const QString path = dir.filePath(QStringLiteral("entry%1.desktop").arg(i));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(texts.at(i).toUtf8() + '\n');
        file.close();
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {path});
        QVERIFY(validate.waitForFinished(30000));
        const QString output = QString::fromUtf8(validate.readAllStandardOutput() + validate.readAllStandardError());
        QVERIFY2(validate.exitCode() == 0 && !output.contains(QStringLiteral("error:")), qPrintable(output));
    }
}

void TestZeDefine::mimeDefinitionsMapBothSuffixesToTheCompatibilityType()
{
    const QString pp = store()->pp_mime_xml();
    const QString pprom = store()->pprom_mime_xml();
    QVERIFY(!pp.contains(QLatin1Char('\n')));
    QVERIFY(pp.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><mime-info")));
    QString swapped = pp;
    QCOMPARE(swapped.replace(QStringLiteral("pattern=\"*.pp\""), QStringLiteral("pattern=\"*.pprom\"")), pprom);

    // update-mime-database exits with 0 even on a broken file and reports it only on its
    // standard error, which stays empty only when the database lies under XDG_DATA_DIRS.
    QTemporaryDir data;
    QVERIFY(data.isValid());
    const QDir mime(data.filePath(QStringLiteral("mime")));
    QVERIFY(mime.mkpath(QStringLiteral("packages")));
    const QList<QPair<QString, QString>> files{{QStringLiteral("application-zemo-pp.xml"), pp},
                                               {QStringLiteral("application-zemo-pprom.xml"), pprom}};
    for (const auto &entry : files) {
        QFile file(mime.filePath(QStringLiteral("packages/") + entry.first));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(entry.second.toUtf8());
    }
    QProcess update;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), data.path());
    update.setProcessEnvironment(environment);
    update.start(store()->update_mime_database_program(), {mime.path()});
    QVERIFY(update.waitForFinished(60000));
    const QString errors = QString::fromUtf8(update.readAllStandardError());
    QVERIFY2(update.exitStatus() == QProcess::NormalExit && update.exitCode() == 0 && errors.isEmpty(), qPrintable(errors));

    QFile globs(mime.filePath(QStringLiteral("globs2")));
    QVERIFY(globs.open(QIODevice::ReadOnly));
    const QString table = QString::fromUtf8(globs.readAll());
    QVERIFY2(table.contains(QStringLiteral(":application/zemo-pp-compatibility-layer:*.pp\n")), qPrintable(table));
    QVERIFY2(table.contains(QStringLiteral(":application/zemo-pp-compatibility-layer:*.pprom\n")), qPrintable(table));
    QFile type(mime.filePath(QStringLiteral("application/zemo-pp-compatibility-layer.xml")));
    QVERIFY(type.open(QIODevice::ReadOnly));
    QVERIFY(type.readAll().contains("<comment>Zemo Compatibility Layer</comment>"));
}

void TestZeDefine::upgradeLockPathFollowsTmpdirOnlyAtReload()
{
    const QByteArray saved = qgetenv("TMPDIR");
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());

    qputenv("TMPDIR", first.path().toLocal8Bit());
    store()->reload();
    const QString lock = store()->upgrade_lock_path();
    QCOMPARE(lock, QDir(first.path()).absoluteFilePath(QStringLiteral("zemo-upgrade-running.lock")));

    qputenv("TMPDIR", second.path().toLocal8Bit());
    QCOMPARE(store()->upgrade_lock_path(), lock);
    store()->reload();
    QCOMPARE(store()->upgrade_lock_path(), QDir(second.path()).absoluteFilePath(QStringLiteral("zemo-upgrade-running.lock")));
    // The installer's own lock never lies where any user may write.
    QCOMPARE(store()->engine_lock_path(), QStringLiteral("/run/zemo/zemo-pilex-engine-running.lock"));

    if (saved.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", saved);
    store()->reload();
}

void TestZeDefine::installStepOfFlow_data()
{
    QTest::addColumn<int>("flow");
    QTest::addColumn<int>("step");
    QTest::newRow("first flow") << int(ZeMetaType::IF_DeployingEngineEnvironment) << int(ZeMetaType::IS_DeployEnvironment);
    QTest::newRow("init script") << int(ZeMetaType::IF_ExecutingInitializationScript) << int(ZeMetaType::IS_UnpackData);
    QTest::newRow("os backup") << int(ZeMetaType::IF_ExecutingOSBackup) << int(ZeMetaType::IS_CaptureSnapshot);
    QTest::newRow("pre script") << int(ZeMetaType::IF_ExecutingPreConfigurationScript) << int(ZeMetaType::IS_InstallPatch);
    QTest::newRow("post script") << int(ZeMetaType::IF_ExecutingPostConfigurationScript) << int(ZeMetaType::IS_InstallPatch);
    QTest::newRow("system version") << int(ZeMetaType::IF_CommittingSystemVersion) << int(ZeMetaType::IS_CheckResult);
    QTest::newRow("accomplished") << int(ZeMetaType::IF_Accomplished) << int(ZeMetaType::IS_GeneratReport);
    QTest::newRow("16 is outside") << 16 << int(ZeMetaType::IS_DeployEnvironment);
    QTest::newRow("negative") << -1 << int(ZeMetaType::IS_DeployEnvironment);
}

void TestZeDefine::installStepOfFlow()
{
    QFETCH(int, flow);
    QFETCH(int, step);
    QCOMPARE(int(store()->install_step_of_flow(flow)), step);
}

void TestZeDefine::markdownTemplates_data()
{
    QTest::addColumn<bool>("item");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("H3") << true << int(ZeMetaType::MIT_H3) << "### %1";
    QTest::newRow("code") << true << int(ZeMetaType::MIT_Code) << "```\n%1\n```";
    QTest::newRow("quote") << true << int(ZeMetaType::MIT_BlockQuote) << "> %1\n";
    QTest::newRow("ordered") << true << int(ZeMetaType::MIT_OrderedList) << "%1. %2";
    QTest::newRow("item outside") << true << 11 << "%1";
    QTest::newRow("bold") << false << int(ZeMetaType::MFT_Bold) << " **%1** ";
    QTest::newRow("inline code") << false << int(ZeMetaType::MFT_InlineCode) << " `%1` ";
    QTest::newRow("strike") << false << int(ZeMetaType::MFT_Strikethrough) << " ~~%1~~ ";
    QTest::newRow("format outside") << false << -3 << "%1";
}

void TestZeDefine::markdownTemplates()
{
    QFETCH(bool, item);
    QFETCH(int, value);
    QFETCH(QString, expected);
    QCOMPARE(item ? store()->markdown_item_template(value) : store()->markdown_format_template(value), expected);
}

void TestZeDefine::historyKeysPerAction_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("install") << int(ZeMetaType::HAT_InstallByZemo) << 13 << "name" << "whatsnew";
    QTest::newRow("restore") << int(ZeMetaType::HAT_RestoreByZemo) << 13 << "name" << "whatsnew";
    QTest::newRow("older install") << int(ZeMetaType::HAT_InstallByZaredaver) << 8 << "patch" << "whatsnew";
    QTest::newRow("older restore") << int(ZeMetaType::HAT_RestoreByZaredaver) << 7 << "patch" << "failed";
    QTest::newRow("outside") << 4 << 0 << QString() << QString();
}

void TestZeDefine::historyKeysPerAction()
{
    QFETCH(int, action);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const QStringList keys = store()->history_keys(action);
    QCOMPARE(keys.size(), count);
    QCOMPARE(keys.value(0), first);
    QCOMPARE(keys.value(count - 1), last);
    if (action == ZeMetaType::HAT_RestoreByZemo)
        QCOMPARE(keys.at(8), QStringLiteral("rollbackdatetime"));
}

void TestZeDefine::displayTextsAndFallbacks_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    ZeDefine *d = store();
    QTest::newRow("arch amd64") << d->arch_type_text(ZeMetaType::AT_Amd64) << "amd64";
    QTest::newRow("arch outside") << d->arch_type_text(9) << "Unknown Type.";
    QTest::newRow("limit none is empty") << d->limit_type_symbol(ZeMetaType::LUT_None) << "";
    QTest::newRow("limit le") << d->limit_type_symbol(ZeMetaType::LUT_LessThan_Or_EqualTo) << "\u2264";
    QTest::newRow("limit ge") << d->limit_type_symbol(ZeMetaType::LUT_GreaterThan_Or_EqualTo) << "\u2265";
    QTest::newRow("limit ne") << d->limit_type_symbol(ZeMetaType::LUT_NotEqualTo) << "\u2260";
    QTest::newRow("limit outside") << d->limit_type_symbol(9) << "?";
    QTest::newRow("pp format has no description") << d->build_target_type_description(ZeMetaType::BTT_PPFormat) << "No help.";
    QTest::newRow("short text outside is empty") << d->build_as_type_short_text(5) << "";
    QTest::newRow("feature description outside is empty") << d->feature_tag_description(22) << "";
    QTest::newRow("install mode outside") << d->install_mode_text(7) << "Unknown Mode";
    QTest::newRow("match phrase outside") << d->os_match_type_phrase(4) << "unknown condition";
    QTest::newRow("open error outside") << d->open_error_text(-1) << "Unknown Error.";
    QTest::newRow("install flow outside") << d->install_flow_text(16) << "Unknown";
    QTest::newRow("log level") << d->log_level_text(ZeMetaType::Warning) << "Warning";
    QTest::newRow("step spelling kept") << d->install_step_text(ZeMetaType::IS_GeneratReport) << "Generat Report";
    QTest::newRow("feature spelling kept") << d->feature_tag_text(ZeMetaType::DFT_SystemEnvironmant) << "System Environmant";
    QTest::newRow("last flow") << d->install_flow_text(ZeMetaType::IF_Accomplished) << "Complete the install task";
    QTest::newRow("strategy names the default location")
        << d->backup_strategy_description(ZeMetaType::BS_Full).section(QLatin1Char('('), 1, 1).section(QLatin1Char(')'), 0, 0)
        << "default located at /backup/zemo-snapshots/";
}

void TestZeDefine::displayTextsAndFallbacks()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestZeDefine::archTypeFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::newRow("blanks and capitals") << " AMD64 " << int(ZeMetaType::AT_Amd64);
    QTest::newRow("x86_64") << "x86_64" << int(ZeMetaType::AT_Amd64);
    QTest::newRow("aarch64") << "aarch64" << int(ZeMetaType::AT_Arm64);
    QTest::newRow("i686") << "i686" << int(ZeMetaType::AT_I386);
    QTest::newRow("all") << "all" << int(ZeMetaType::AT_Any);
    QTest::newRow("sw64") << "sw64" << int(ZeMetaType::AT_Sw64);
    QTest::newRow("ppc64el") << "ppc64el" << int(ZeMetaType::AT_Other);
    QTest::newRow("empty") << "" << int(ZeMetaType::AT_Other);
    QTest::newRow("display text other") << "other" << int(ZeMetaType::AT_Other);
}

void TestZeDefine::archTypeFromString()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QCOMPARE(int(store()->arch_type_from_string(text)), type);
}

void TestZeDefine::priorityFromStringDoesNotTrim_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::newRow("Optional") << "Optional" << int(ZeMetaType::PT_Optional);
    QTest::newRow("REQUIRED") << "REQUIRED" << int(ZeMetaType::PT_Required);
    QTest::newRow("leading blank") << " optional" << int(ZeMetaType::PT_Extra);
    QTest::newRow("extra") << "extra" << int(ZeMetaType::PT_Extra);
    QTest::newRow("empty") << "" << int(ZeMetaType::PT_Extra);
}

void TestZeDefine::priorityFromStringDoesNotTrim()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QCOMPARE(int(store()->priority_from_string(text)), type);
}

void TestZeDefine::templateTypeFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    QTest::newRow("multiselect") << " MultiSelect\t" << int(ZeMetaType::TTT_MultiSelect);
    QTest::newRow("password") << "password" << int(ZeMetaType::TTT_Password);
    QTest::newRow("title is unknown") << "title" << int(ZeMetaType::TTT_Unknown);
    QTest::newRow("empty") << "" << int(ZeMetaType::TTT_Unknown);
}

void TestZeDefine::templateTypeFromString()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QCOMPARE(int(store()->template_type_from_string(text)), type);
}

void TestZeDefine::isYes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes with blanks") << "  Yes " << true;
    QTest::newRow("YES") << "YES" << true;
    QTest::newRow("no") << "no" << false;
    QTest::newRow("y") << "y" << false;
    QTest::newRow("true") << "true" << false;
    QTest::newRow("1") << "1" << false;
    QTest::newRow("empty") << "" << false;
}

void TestZeDefine::isYes()
{
    QFETCH(QString, text);
    QFETCH(bool, yes);
    QCOMPARE(store()->is_yes(text), yes);
}

void TestZeDefine::humanSizes_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("expectedUnit");
    auto bytes = [](double x) { return store()->human_size_from_bytes(x); };
    auto add = [](const char *name, QPair<double, QString> got, double expected, const char *unit) {
        QTest::newRow(name) << got.first << expected << got.second << QString::fromLatin1(unit);
    };
    add("1536 bytes", bytes(1536), 1.5, "KB");
    add("1024 bytes is not scaled", bytes(1024), 1024, "Byte");
    add("1025 bytes", bytes(1025), 1025.0 / 1024.0, "KB");
    add("0 bytes", bytes(0), 0, "Byte");
    add("2^60 bytes stops at PB", bytes(std::ldexp(1.0, 60)), 1024, "PB");
    add("2^70 bytes stays above 1024", bytes(std::ldexp(1.0, 70)), 1048576, "PB");
    add("2048 KiB", store()->human_size_from_kib(2048), 2, "MB");
    add("1024 KiB", store()->human_size_from_kib(1024), 1024, "KB");
    add("500 MiB", store()->human_size_from_mib(500), 500, "MB");
    add("3 TiB in MiB", store()->human_size_from_mib(3.0 * 1024 * 1024), 3, "TB");
}

void TestZeDefine::humanSizes()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    QFETCH(QString, unit);
    QFETCH(QString, expectedUnit);
    QCOMPARE(unit, expectedUnit);
    QVERIFY2(qAbs(value - expected) < 1e-9, qPrintable(QString::number(value, 'g', 17)));
}

void TestZeDefine::humanSizeTextHasTwoDecimalsAndNoBlank()
{
    QCOMPARE(store()->human_size_text(store()->human_size_from_bytes(1536)), QStringLiteral("1.50KB"));
    QCOMPARE(store()->human_size_text(store()->human_size_from_kib(2048.0 / 3)), QStringLiteral("682.67KB"));
    QCOMPARE(store()->human_size_text(store()->human_size_from_bytes(0)), QStringLiteral("0.00Byte"));
}

void TestZeDefine::passwordPattern_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("digits and letters") << "abc12345" << true;
    QTest::newRow("sixteen mixed") << "Abcdefgh12345678" << true;
    QTest::newRow("only digits") << "12345678" << false;
    QTest::newRow("only lower case") << "abcdefgh" << false;
    QTest::newRow("only upper case") << "ABCDEFGH" << false;
    QTest::newRow("only symbols") << "!@#$%^&*" << false;
    QTest::newRow("seventeen") << "Abcdefgh123456789" << false;
    QTest::newRow("seven") << "Abc1234" << false;
}

void TestZeDefine::passwordPattern()
{
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    const QRegularExpression pattern(store()->password_pattern());
    QVERIFY(pattern.isValid());
    QCOMPARE(pattern.match(password).hasMatch(), accepted);
}

void TestZeDefine::snapshotDataDirKeepsTheUuidBraces()
{
    const QUuid uuid = QUuid::createUuid();
    QCOMPARE(store()->snapshot_data_dir(uuid), QStringLiteral("/backup/snapshots/") + uuid.toString() + QStringLiteral("/data/"));
    QVERIFY(store()->snapshot_data_dir(uuid).contains(QLatin1Char('{')));
}

void TestZeDefine::componentInfosReportAMissingProgramAsNotInstalled()
{
    if (QFileInfo::exists(store()->app_binary_path()))
        QSKIP("the program is installed on this machine");
    const QList<zemo::AppComponentInfo> infos = store()->component_infos();
    QCOMPARE(infos.size(), 2);
    QCOMPARE(infos.at(0).name, QStringLiteral("zeruntime"));
    QCOMPARE(infos.at(0).version, store()->app_version());
    QVERIFY(infos.at(0).installed);
    QCOMPARE(infos.at(1).name, store()->app_name());
    QCOMPARE(infos.at(1).version, QStringLiteral("--"));
    QVERIFY(!infos.at(1).installed);
}

void TestZeDefine::everyNamedIconIsInTheResources()
{
    const QStringList icons{store()->app_icon(), store()->app_logo(), store()->brand_icon(), store()->package_icon(),
                            store()->upgrade_app_icon()};
    for (const QString &icon : icons)
        QVERIFY2(!QPixmap(icon).isNull(), qPrintable(icon));
    QVERIFY(!store()->component_infos().at(0).icon.isNull());
    QVERIFY(!store()->component_infos().at(0).icon.pixmap(32).isNull());
}

void TestZeDefine::installStepIconsLoad()
{
    for (int step = ZeMetaType::IS_DeployEnvironment; step <= ZeMetaType::IS_GeneratReport; ++step)
        QVERIFY2(!store()->install_step_icon(step).isNull(), qPrintable(store()->install_step_text(step)));
    QVERIFY(store()->install_step_icon(6).isNull());
    QVERIFY(store()->install_step_icon(-1).isNull());
}

void TestZeDefine::translationCataloguesLoad_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &locale : store()->translation_locales()) {
        for (const char *catalogue : {"qt", "zeruntime", "zepilex"}) {
            const QString file = QStringLiteral(":/zemo/resource/%1_%2.qm").arg(QLatin1String(catalogue), locale);
            QTest::newRow(qPrintable(file)) << file;
        }
    }
}

void TestZeDefine::translationCataloguesLoad()
{
    QFETCH(QString, file);
    QTranslator translator;
    QVERIFY(translator.load(file));
    QVERIFY(!translator.isEmpty());
    // The windowed start installs only the program's catalogue, which must carry the
    // runtime's texts too.
    if (!file.contains(QLatin1String("/qt_")))
        QVERIFY(!translator.translate("QObject", "The task has been terminated intentionally.").isEmpty());
}

void TestZeDefine::textsAreTranslatedOnlyAfterReload()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/zemo/resource/zeruntime_zh_CN.qm")));
    QVERIFY(QCoreApplication::installTranslator(&translator));

    QCOMPARE(store()->app_title(), QStringLiteral("Dravi Security Update Pilex"));
    QCOMPARE(store()->install_step_text(ZeMetaType::IS_InstallPatch), QStringLiteral("Install Patch"));
    // Fallbacks are translated at each call, not when the record is built.
    QCOMPARE(store()->arch_type_text(99), QStringLiteral("未知类型。"));

    store()->reload();
    QCOMPARE(store()->app_title(), QStringLiteral("德拉维安全更新引擎"));
    QCOMPARE(store()->install_step_text(ZeMetaType::IS_InstallPatch), QStringLiteral("安装补丁"));
    QVERIFY(store()->backup_strategy_description(ZeMetaType::BS_Minimum).contains(store()->default_backup_savepath()));
    QCOMPARE(store()->default_patch_description(), QStringLiteral("Dravi Security Update"));
    QCOMPARE(store()->log_level_text(ZeMetaType::Error), QStringLiteral("Error"));
    // Architecture words also name the resources of the prebuilt copy tools: never translated.
    QCOMPARE(store()->arch_type_text(ZeMetaType::AT_Arm64), QStringLiteral("arm64"));

    QCoreApplication::removeTranslator(&translator);
    store()->reload();
    QCOMPARE(store()->app_title(), QStringLiteral("Dravi Security Update Pilex"));
}

QTEST_MAIN(TestZeDefine)
#include "tst_zedefine.moc"
