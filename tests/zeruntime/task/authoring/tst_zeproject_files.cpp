#include "support/zepackagefixture.h"
#include "task/authoring/zeproject.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using zemo::ZeMetaType;
using zemo::ZeProject;

namespace {

void write_file(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

class TestZeProjectFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void openRefuses_data();
    void openRefuses();
    void openReadsTheRecordUnmodified();

    void createRefuses_data();
    void createRefuses();
    void createLaysOutTheProjectDirectory();
    void createRemovesTheDirectoryWhenTheFirstSaveFails();

    void saveReplacesTheFileAndClearsTheFlag();
    void projectFilesAreTheOwnersAlone();
    void failedSaveKeepsTheFlag();

    void phoneIsStoredMasked_data();
    void phoneIsStoredMasked();
    void settingsDefaultsAndReopening();
    void outputDirectoryAnnouncesOnlyChanges();

private:
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestZeProjectFiles::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestZeProjectFiles::openRefuses_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("error");

    QTest::newRow("missing file") << "missing.zeproj" << QByteArray() << int(ZeMetaType::OET_NotFound);
    QTest::newRow("directory") << "dir.zeproj/" << QByteArray() << int(ZeMetaType::OET_NotFound);
    QTest::newRow("not JSON") << "text.zeproj" << QByteArray("name = demo") << int(ZeMetaType::OET_Parse);
    QTest::newRow("JSON array") << "array.zeproj" << QByteArray("[]") << int(ZeMetaType::OET_Parse);
    QTest::newRow("empty JSON object") << "empty.zeproj" << QByteArray("{}") << int(ZeMetaType::OET_Parse);
    QTest::newRow("unreadable package") << "package.zeproj"
                                        << QByteArray(R"({"name":"x","map_md5sum_package":{"A":{}}})")
                                        << int(ZeMetaType::OET_Parse);
}

void TestZeProjectFiles::openRefuses()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, content);
    QFETCH(int, error);
    const QString path = m_dir->filePath(entry);
    if (entry.endsWith('/'))
        QVERIFY(QDir().mkpath(path));
    else if (!content.isEmpty())
        write_file(path, content);
    ZeMetaType::OpenErrorType result = ZeMetaType::OET_Unknown;
    QScopedPointer<ZeProject> project(ZeProject::open(path, &result));
    QVERIFY(!project);
    QCOMPARE(int(result), error);
}

void TestZeProjectFiles::openReadsTheRecordUnmodified()
{
    zemo::ZeProjectData record;
    record.name = "demo";
    record.whatsnew = "News";
    record.passwd = "key";
    record.map_md5sum_package.insert(zefixture::package_record("hello 1.0").md5sum, zefixture::package_record("hello 1.0"));
    const QString path = m_dir->filePath("demo.zeproj");
    write_file(path, zemo::ZeProjectData::to_json_text(record));

    ZeMetaType::OpenErrorType error = ZeMetaType::OET_Unknown;
    QScopedPointer<ZeProject> project(ZeProject::open(path, &error));
    QVERIFY(project);
    QCOMPARE(error, ZeMetaType::OET_None);
    QVERIFY(!project->is_modified());
    QVERIFY(*project->project_data() == record);
    QCOMPARE(project->project_file(), QFileInfo(path).absoluteFilePath());
    QCOMPARE(project->project_name(), QString("demo"));
    QCOMPARE(project->project_directory(), QFileInfo(path).absolutePath() + "/");
}

void TestZeProjectFiles::createRefuses_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("error");

    // The name is tested before the directory.
    QTest::newRow("blank name and directory") << " " << "   " << int(ZeMetaType::CET_EmptyName);
    QTest::newRow("blank directory") << "\t" << "p" << int(ZeMetaType::CET_EmptyRoot);
    QTest::newRow("existing project") << "@" << "taken" << int(ZeMetaType::CET_AlreadyExists);
    QTest::newRow("plain file of that name") << "@" << "file" << int(ZeMetaType::CET_AlreadyExists);
    QTest::newRow("missing parent directory") << "@/absent" << "p" << int(ZeMetaType::CET_UnableReadOrWrite);
    // The name is one directory entry: none of these may lay the project out elsewhere.
    QTest::newRow("name climbing out") << "@" << "../@-escape" << int(ZeMetaType::CET_Unknown);
    QTest::newRow("name into another project") << "@" << "taken/inner" << int(ZeMetaType::CET_Unknown);
    QTest::newRow("dot") << "@" << "." << int(ZeMetaType::CET_Unknown);
    QTest::newRow("dot dot") << "@" << ".." << int(ZeMetaType::CET_Unknown);
}

void TestZeProjectFiles::createRefuses()
{
    QFETCH(QString, directory);
    QFETCH(QString, name);
    QFETCH(int, error);
    directory.replace("@", m_dir->path());
    name.replace("@", QFileInfo(m_dir->path()).fileName());
    ZeMetaType::CreateErrorType first;
    QScopedPointer<ZeProject> taken(ZeProject::create(m_dir->path(), "taken", &first));
    QVERIFY(taken);
    write_file(m_dir->filePath("file"), "x");

    ZeMetaType::CreateErrorType result = ZeMetaType::CET_Unknown;
    QScopedPointer<ZeProject> project(ZeProject::create(directory, name, &result));
    QVERIFY(!project);
    QCOMPARE(int(result), error);
    QVERIFY(QFileInfo(m_dir->filePath("taken/taken.zeproj")).isFile());
    QVERIFY(!name.contains('/') || !QFileInfo::exists(QDir(directory).filePath(name)));
}

void TestZeProjectFiles::createLaysOutTheProjectDirectory()
{
    ZeMetaType::CreateErrorType error = ZeMetaType::CET_Unknown;
    QScopedPointer<ZeProject> project(ZeProject::create(m_dir->path(), "N", &error));
    QVERIFY(project);
    QCOMPARE(error, ZeMetaType::CET_None);
    QVERIFY(!project->is_modified());
    QCOMPARE(project->project_file(), m_dir->filePath("N/N.zeproj"));
    QVERIFY(QFileInfo(m_dir->filePath("N/container")).isDir());
    QVERIFY(QDir(m_dir->filePath("N/container")).isEmpty());

    const QJsonObject json = QJsonDocument::fromJson(read_file(m_dir->filePath("N/N.zeproj"))).object();
    QCOMPARE(json.value("name").toString(), QString("update"));
    QCOMPARE(json.value("version").toString(), QString("1.0.0"));
    QCOMPARE(json.value("whatsnew").toString(), QString("Dravi Security Update"));

    project->set_ssh_target("10.0.0.1", 22, "builder");
    QVERIFY(QFileInfo(m_dir->filePath("N/N.zeproj.profile")).isFile());
}

void TestZeProjectFiles::createRemovesTheDirectoryWhenTheFirstSaveFails()
{
    // A name that fits a directory entry but not with ".zeproj" behind it.
    const QString name(250, QLatin1Char('n'));
    ZeMetaType::CreateErrorType error = ZeMetaType::CET_Unknown;
    QScopedPointer<ZeProject> project(ZeProject::create(m_dir->path(), name, &error));
    QVERIFY(!project);
    QCOMPARE(error, ZeMetaType::CET_UnableReadOrWrite);
    QVERIFY(!QFileInfo::exists(m_dir->filePath(name)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestZeProjectFiles::saveReplacesTheFileAndClearsTheFlag()
{
    ZeMetaType::CreateErrorType error;
    QScopedPointer<ZeProject> project(ZeProject::create(m_dir->path(), "p", &error));
    QVERIFY(project);
    project->set_name("renamed");
    project->update_package(zefixture::package_record("hello 1.0"));
    QVERIFY(project->is_modified());
    QVERIFY(project->save());
    QVERIFY(!project->is_modified());

    ZeMetaType::OpenErrorType open_error;
    QScopedPointer<ZeProject> reopened(ZeProject::open(project->project_file(), &open_error));
    QVERIFY(reopened);
    QVERIFY(*reopened->project_data() == *project->project_data());
    // Only the project file and its settings live beside the container: no temporary left.
    QStringList entries = QDir(m_dir->filePath("p")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    entries.removeAll("p.zeproj.profile");
    QCOMPARE(entries, QStringList({"container", "p.zeproj"}));
}

// The project file holds the patch key in clear.
void TestZeProjectFiles::projectFilesAreTheOwnersAlone()
{
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions read_only = QFile::ReadOwner;
    const QFile::Permissions shared = owner | QFile::ReadGroup | QFile::ReadOther;
    // Owner, group and other: the "user" bits only repeat the owner's for the caller.
    const auto mode = [](const QString &path) {
        return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    };
    ZeMetaType::CreateErrorType error;
    QScopedPointer<ZeProject> project(ZeProject::create(m_dir->path(), "p", &error));
    QVERIFY(project);
    const QString file = project->project_file();
    const QString profile = file + ".profile";
    project->set_passwd("s3cr3t-key");
    project->set_ssh_target("10.0.0.1", 22, "builder");
    QCOMPARE(mode(file), owner);
    QCOMPARE(mode(profile), owner);

    // A wider mode, as an older program left it, is narrowed; a stricter one is kept.
    for (const QFile::Permissions before : {shared, read_only}) {
        const QFile::Permissions after = before == shared ? owner : read_only;
        QVERIFY(QFile::setPermissions(file, before) && QFile::setPermissions(profile, before));
        QVERIFY(project->save());
        QCOMPARE(mode(file), after);
        project->set_output_directory(QString("/srv/out/%1").arg(int(before)));
        QCOMPARE(mode(profile), after);

        QVERIFY(QFile::setPermissions(file, before));
        QSignalSpy completed(project.data(), &ZeProject::save_completed);
        QVERIFY(project->save_async());
        QVERIFY(completed.wait(10000));
        QCOMPARE(completed.first().first().toInt(), 0);
        QCOMPARE(mode(file), after);
    }
    QVERIFY(read_file(file).contains("s3cr3t-key"));
}

void TestZeProjectFiles::failedSaveKeepsTheFlag()
{
    ZeMetaType::CreateErrorType error;
    QScopedPointer<ZeProject> project(ZeProject::create(m_dir->path(), "p", &error));
    QVERIFY(project);
    project->set_name("renamed");
    QVERIFY(QDir(m_dir->filePath("p")).removeRecursively());
    QVERIFY(!project->save());
    QVERIFY(project->is_modified());

    ZeProject unsaved;
    QVERIFY(!unsaved.save());
}

void TestZeProjectFiles::phoneIsStoredMasked_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("stored");

    QTest::newRow("eleven digits") << "13812345678" << "138****5678";
    QTest::newRow("seven digits") << "1234567" << "123****";
    QTest::newRow("five digits") << "12345" << "123****";
    QTest::newRow("three digits") << "123" << "123****";
    QTest::newRow("two digits") << "12" << "12";
    QTest::newRow("empty") << "" << "";
}

void TestZeProjectFiles::phoneIsStoredMasked()
{
    QFETCH(QString, phone);
    QFETCH(QString, stored);
    ZeMetaType::CreateErrorType error;
    QScopedPointer<ZeProject> project(ZeProject::create(m_dir->path(), "p", &error));
    QVERIFY(project);
    project->set_sso_account("user-1", phone);
    QCOMPARE(project->sso_id(), QString("user-1"));
    QCOMPARE(project->sso_phone(), stored);
    if (phone.size() > 7)
        QVERIFY(!read_file(project->project_file() + ".profile").contains(phone.toUtf8()));
}

void TestZeProjectFiles::settingsDefaultsAndReopening()
{
    ZeMetaType::CreateErrorType error;
    QScopedPointer<ZeProject> project(ZeProject::create(m_dir->path(), "p", &error));
    QVERIFY(project);
    QCOMPARE(project->ssh_port(), 0);
    QCOMPARE(project->ssh_ipaddress(), QString());
    QCOMPARE(project->output_directory(), m_dir->filePath("p") + "/");

    project->set_ssh_target("192.168.1.9", 2222, "root");
    const QString file = project->project_file();
    project.reset();
    ZeMetaType::OpenErrorType open_error;
    project.reset(ZeProject::open(file, &open_error));
    QVERIFY(project);
    QCOMPARE(project->ssh_ipaddress(), QString("192.168.1.9"));
    QCOMPARE(project->ssh_port(), 2222);
    QCOMPARE(project->ssh_user(), QString("root"));
    QVERIFY(!project->is_modified());

    ZeProject plain;
    plain.set_ssh_target("h", 1, "u");
    QCOMPARE(plain.ssh_port(), 0);
}

void TestZeProjectFiles::outputDirectoryAnnouncesOnlyChanges()
{
    ZeMetaType::CreateErrorType error;
    QScopedPointer<ZeProject> project(ZeProject::create(m_dir->path(), "p", &error));
    QVERIFY(project);
    QSignalSpy spy(project.data(), &ZeProject::output_directory_changed);
    project->set_output_directory(project->output_directory());
    QCOMPARE(spy.count(), 0);
    project->set_output_directory("/srv/out");
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toString(), QString("/srv/out"));
    QCOMPARE(project->output_directory(), QString("/srv/out"));
    QVERIFY(!project->is_modified());
}

QTEST_MAIN(TestZeProjectFiles)
#include "tst_zeproject_files.moc"
