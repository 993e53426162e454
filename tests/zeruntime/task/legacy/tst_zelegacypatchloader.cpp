#include "support/zelegacypatchtree.h"
#include "model/zepatch.h"
#include "support/zepatchbuilder.h"
#include "task/load/zetask_loadpatch.h"
#include "zedefine.h"
#include "zeutility.h"

#include <QtTest>

using zemo::ZeMetaType;
using zemo::ZePatch;
using zemo::ZeTask_LoadPatch;

namespace {

struct LoadResult
{
    int code = 0;
    QString message;
    QSharedPointer<ZePatch> patch;
    QStringList log_texts;
};

LoadResult load(const QString &path)
{
    ZeTask_LoadPatch task(path, QString());
    task.start();
    task.wait();
    LoadResult result;
    result.code = task.code();
    result.message = task.message();
    result.patch = task.patch();
    for (const zemo::ZeTaskLog &entry : task.logs())
        result.log_texts.append(entry.text);
    return result;
}

}

// The ".pprom" form: a declaration lying beside its tree. The ".pp" forms need mounts and
// are loaded in the sandbox test.
class TestZeLegacyPatchLoader : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void loadsModulesPackagesAndRulesBesideTheDeclaration();
    void declarationAndWhatsNew_data();
    void declarationAndWhatsNew();
    void everyLoadGetsItsOwnDigestUuid();
    void linksLeadingOutOfTheTreeAreIgnored();
    void declarationReachedThroughALinkOpensItsTree();

private:
    QTemporaryDir m_dir;
    QString m_tree;
    int m_counter = 0;
};

void TestZeLegacyPatchLoader::init()
{
    QVERIFY(m_dir.isValid());
    m_tree = m_dir.filePath(QStringLiteral("tree%1").arg(++m_counter));
}

void TestZeLegacyPatchLoader::loadsModulesPackagesAndRulesBesideTheDeclaration()
{
    ZeLegacyPatchTree tree(m_tree);
    QVERIFY(tree.write("update.pprom", "Legacy Fix\n2.4\nFirst change.\r\nSecond change.\n\n"));
    QVERIFY(tree.write("whatsnew", "  More notes.  \n"));
    QVERIFY(tree.write("nobackup", QByteArray()));
    QVERIFY(tree.write("distid", "Debian\n\nDebian\nUbuntu"));
    QVERIFY(tree.write("buildid", "20240101"));
    QVERIFY(tree.write("automatch", "exit 0\n"));
    const QString hello = tree.add_package("a", "hello", "1.0-1");
    const QString tool = tree.add_package("b", "tool", "2:3.1", "all", { "Source: toolsrc (3)" });
    QVERIFY(!hello.isEmpty() && !tool.isEmpty());
    QVERIFY(tree.write("a/description", QByteArray("Core module\0ignored after NUL", 30)));
    QVERIFY(tree.write("a/broken.deb", "not a package"));
    QVERIFY(tree.write("a/notes.txt", "not a package either"));
    QVERIFY(tree.write("a/lib/deeper/helper", "echo helped\n", 0755));
    QVERIFY(tree.write("unrelated.txt", "the folder's, not the patch's"));
    QVERIFY(QDir().mkpath(tree.path(".hidden")));
    QVERIFY(tree.add_package(".hidden", "ghost", "1.0").size() > 0);
    QVERIFY(QDir().mkpath(tree.path("empty")));

    const LoadResult result = load(tree.path("update.pprom"));
    QCOMPARE(result.code, 0);
    QVERIFY(result.message.isEmpty());
    QVERIFY(result.patch);
    const ZePatch &patch = *result.patch;
    QVERIFY(patch.legacy_format());
    QVERIFY(patch.unlocked());
    QCOMPARE(patch.file_path(), QFileInfo(tree.path("update.pprom")).absoluteFilePath());
    // What the installation reads and runs is the loader's private copy of the tree.
    QCOMPARE(zemo::private_temp_owner(QFileInfo(patch.root_directory()).fileName()), QCoreApplication::applicationPid());
    QCOMPARE(QFileInfo(patch.root_directory()).absolutePath(), QFileInfo(zemo::temp_dir().path()).absoluteFilePath());
    QVERIFY(QFileInfo::exists(patch.root_directory() + "/a/" + QFileInfo(hello).fileName()));
    QVERIFY(QFileInfo::exists(patch.root_directory() + "/nobackup"));
    QCOMPARE(QFile(patch.root_directory() + "/automatch").size(), qint64(7));
    QVERIFY(QFileInfo::exists(patch.root_directory() + "/a/description"));
    QVERIFY(!QFileInfo::exists(patch.root_directory() + "/.hidden"));
    QVERIFY(QFileInfo(patch.root_directory() + "/a/lib/deeper/helper").isExecutable());
    QVERIFY(!QFileInfo::exists(patch.root_directory() + "/unrelated.txt"));
    QCOMPARE(patch.type(), ZeMetaType::BTT_PPFormat);
    QCOMPARE(patch.build_as(), ZeMetaType::BAT_FeatureExtensionPacks);
    QCOMPARE(patch.name(), QStringLiteral("Legacy Fix"));
    QCOMPARE(patch.version(), QStringLiteral("2.4"));
    // Lines are split at line feeds only: the carriage return stays inside.
    QCOMPARE(patch.whatsnew(), QStringLiteral("First change.\r\nSecond change.\nMore notes."));
    QCOMPARE(patch.arch(), ZeMetaType::AT_Any);
    QVERIFY(!patch.need_os_backup());
    QVERIFY(patch.need_os_reboot());
    QVERIFY(patch.rollback_support());
    QVERIFY(!patch.allow_user_to_view_report());
    QVERIFY(!patch.block_installation_on_unhealthy_environment());
    QCOMPARE(patch.backup_strategy(), ZeMetaType::BS_Minimum);
    QCOMPARE(patch.backup_default_savepath(), zemo::ZeDefine::instance()->default_backup_savepath());
    QVERIFY(patch.script_enabling_controller().isEmpty());

    const zemo::ZeOsMatchSet rules = patch.os_match();
    QCOMPARE(rules.size(), 3);
    for (const zemo::ZeOsMatchData &rule : rules) {
        QVERIFY(rule.case_insensitive);
        QCOMPARE(rule.match_type, ZeMetaType::OMT_EqualTo);
        QCOMPARE(rule.id_type, rule.match == QLatin1String("20240101") ? ZeMetaType::OIT_BuildId : ZeMetaType::OIT_DistId);
    }

    QCOMPARE(patch.group_count(), 3);
    bool found = false;
    const zemo::ZeGroupData a = patch.group("a", &found);
    QVERIFY(found);
    QCOMPARE(a.description, QStringLiteral("Core module"));
    QVERIFY(a.default_selected);
    QCOMPARE(a.sources, QSet<QString>({ ZePatchBuilder::file_md5(hello).toUpper() }));
    const zemo::ZeGroupData b = patch.group("b", &found);
    QVERIFY(found);
    QCOMPARE(b.sources.size(), 1);
    const zemo::ZePackageData package = patch.package(*b.sources.cbegin(), &found);
    QVERIFY(found);
    QCOMPARE(package.name, QStringLiteral("tool"));
    QCOMPARE(package.source, QStringLiteral("toolsrc"));
    QCOMPARE(package.filename, QStringLiteral("tool_2:3.1_all.deb"));
    QVERIFY(patch.group("empty", &found).sources.isEmpty() && found);
    QVERIFY(!patch.has_group(".hidden"));
    QCOMPARE(patch.package_count(false, false), 2);
    QVERIFY(result.log_texts.contains(QStringLiteral("Invalid Package, Continue.")));
    QVERIFY(result.log_texts.contains(QStringLiteral("Zemo MimeInfo Data Load Complete.")));
}

void TestZeLegacyPatchLoader::declarationAndWhatsNew_data()
{
    QTest::addColumn<QByteArray>("declaration");
    QTest::addColumn<QByteArray>("whatsnew"); // empty: no file
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected_whatsnew");

    QTest::newRow("one line") << QByteArray("Only a name\n") << QByteArray() << 1 << "Invalid patch declaration component." << QString();
    QTest::newRow("empty") << QByteArray("  \n ") << QByteArray() << 1 << "Invalid patch declaration component." << QString();
    QTest::newRow("two lines") << QByteArray("Name\n1.0") << QByteArray() << 0 << QString() << QString();
    QTest::newRow("two lines and a whatsnew file") << QByteArray("Name\n1.0\n") << QByteArray("\n Notes \n") << 0 << QString() << "Notes";
    QTest::newRow("empty lines kept inside") << QByteArray("Name\n1.0\n\nA\n\nB\n") << QByteArray() << 0 << QString() << "A\n\nB";
}

void TestZeLegacyPatchLoader::declarationAndWhatsNew()
{
    QFETCH(QByteArray, declaration);
    QFETCH(QByteArray, whatsnew);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, expected_whatsnew);
    ZeLegacyPatchTree tree(m_tree);
    QVERIFY(tree.write("patch.pprom", declaration));
    if (!whatsnew.isEmpty())
        QVERIFY(tree.write("whatsnew", whatsnew));
    const LoadResult result = load(tree.path("patch.pprom"));
    QCOMPARE(result.code, code);
    QCOMPARE(result.message, message);
    QCOMPARE(bool(result.patch), code == 0);
    if (result.patch) {
        QCOMPARE(result.patch->whatsnew(), expected_whatsnew);
        QVERIFY(result.patch->need_os_backup());
    }
}

void TestZeLegacyPatchLoader::everyLoadGetsItsOwnDigestUuid()
{
    ZeLegacyPatchTree tree(m_tree);
    QVERIFY(tree.write("patch.pprom", "Name\n1.0\n"));
    QVERIFY(!tree.add_package("m", "hello", "1.0").isEmpty());
    const LoadResult first = load(tree.path("patch.pprom"));
    const LoadResult second = load(tree.path("patch.pprom"));
    QVERIFY(first.patch && second.patch);
    QVERIFY(first.patch->uuid() != second.patch->uuid());
    for (const LoadResult *result : { &first, &second }) {
        const QUuid uuid = result->patch->uuid();
        QCOMPARE(uuid.version(), QUuid::Md5);
        QCOMPARE(uuid.variant(), QUuid::DCE);
        // The free part shows the same record.
        QCOMPARE(result->patch->data().free_part.uuid, uuid);
        QVERIFY(result->patch->data().free_part.mdxsum.isEmpty());
        QVERIFY(!result->patch->encrypted());
    }
}

// A tree may hold links (a mounted image or a user's directory); what they point at is not
// part of the patch.
void TestZeLegacyPatchLoader::linksLeadingOutOfTheTreeAreIgnored()
{
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    ZeLegacyPatchTree elsewhere(outside.filePath("module"));
    QVERIFY(!elsewhere.add_package(QString(), "stray", "1.0").isEmpty());
    QVERIFY(elsewhere.write("secret", "do not show"));

    ZeLegacyPatchTree tree(m_tree);
    QVERIFY(tree.write("patch.pprom", "Name\n1.0\n"));
    QVERIFY(QFile::link(elsewhere.root(), tree.path("linked")));
    QVERIFY(QFile::link(elsewhere.path("secret"), tree.path("whatsnew")));
    QVERIFY(!tree.add_package("real", "hello", "1.0").isEmpty());
    QVERIFY(QFile::link(elsewhere.path("stray_1.0_all.deb"), tree.path("real/stray_1.0_all.deb")));

    const LoadResult result = load(tree.path("patch.pprom"));
    QCOMPARE(result.code, 0);
    QVERIFY(result.patch);
    QVERIFY(!result.patch->has_group("linked"));
    QVERIFY(result.patch->whatsnew().isEmpty());
    QCOMPARE(result.patch->package_count(false, false), 1);
    QCOMPARE(result.patch->packages(false, false).first().name, QStringLiteral("hello"));
}

// A user may keep a link to the patch anywhere: the file it leads to is the declaration, and
// the directory that file lies in is the tree.
void TestZeLegacyPatchLoader::declarationReachedThroughALinkOpensItsTree()
{
    ZeLegacyPatchTree tree(m_tree);
    QVERIFY(tree.write("patch.pprom", "Linked\n2.0\n"));
    QVERIFY(!tree.add_package("core", "hello", "1.0").isEmpty());
    QTemporaryDir shortcuts;
    QVERIFY(shortcuts.isValid());
    const QString link = shortcuts.filePath("update.pprom");
    QVERIFY(QFile::link(tree.path("patch.pprom"), link));

    const LoadResult result = load(link);
    QVERIFY2(result.code == 0, qPrintable(result.message));
    QVERIFY(result.patch);
    QCOMPARE(result.patch->name(), QStringLiteral("Linked"));
    QVERIFY(QFileInfo::exists(result.patch->root_directory() + "/core/hello_1.0_all.deb"));
    QCOMPARE(result.patch->file_path(), QFileInfo(tree.path("patch.pprom")).canonicalFilePath());
    QVERIFY(result.patch->has_group("core"));
}

QTEST_GUILESS_MAIN(TestZeLegacyPatchLoader)
#include "tst_zelegacypatchloader.moc"
