#include "deb822/deb822.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <apt-pkg/deblistparser.h>
#include <apt-pkg/fileutl.h>
#include <apt-pkg/pkgcache.h>
#include <apt-pkg/tagfile.h>

using zemo::Deb822;
using zemo::Deb822Control;
using zemo::ZeLimitData;
using zemo::ZeMetaType;
using zemo::ZePackageData;
using zemo::ZeRelationList;

Q_DECLARE_METATYPE(ZeRelationList)

namespace {

struct Run
{
    bool ok = false;
    QByteArray out;
};

Run run(const QString &program, const QStringList &arguments, const QString &directory = QString())
{
    QProcess process;
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, process.readAllStandardOutput()};
}

// "name" or "name:arch", as a term of the relation.
ZeLimitData term(const QString &name, ZeMetaType::LimitType type = ZeMetaType::LUT_None, const QString &version = QString())
{
    ZeLimitData t;
    t.package_name = name.section(QLatin1Char(':'), 0, 0);
    t.architecture = name.section(QLatin1Char(':'), 1);
    t.limit_type = type;
    t.limit_version = version;
    return t;
}

// Debian's own spelling of a relation list, operators through libapt-pkg's table.
QString render(const ZeRelationList &groups)
{
    QStringList rendered;
    for (const auto &group : groups) {
        QStringList alternatives;
        for (const ZeLimitData &t : group) {
            alternatives << (t.limit_type == ZeMetaType::LUT_None
                                 ? zemo::qualified_name(t)
                                 : QStringLiteral("%1 (%2 %3)").arg(zemo::qualified_name(t),
                                                                  QString::fromLatin1(pkgCache::CompTypeDeb(t.limit_type)),
                                                                  t.limit_version));
        }
        rendered << alternatives.join(QStringLiteral(" | "));
    }
    return rendered.join(QStringLiteral(", "));
}

// The same field as libapt-pkg groups it itself, terms its architecture qualifiers exclude left out.
QString libapt_render(const std::string &field)
{
    QStringList rendered;
    QStringList alternatives;
    const char *position = field.data();
    const char *const end = position + field.size();
    while (position && position != end) {
        std::string name;
        std::string version;
        unsigned int op = 0;
        position = debListParser::ParseDepends(position, end, name, version, op, true, false, true);
        if (!position)
            break;
        if (!name.empty()) {
            alternatives << ((op & 0x0F) == pkgCache::Dep::NoOp
                                 ? QString::fromStdString(name)
                                 : QStringLiteral("%1 (%2 %3)").arg(QString::fromStdString(name),
                                                                  QString::fromLatin1(pkgCache::CompTypeDeb(op)),
                                                                  QString::fromStdString(version)));
        }
        if (!(op & pkgCache::Dep::Or) && !alternatives.isEmpty()) {
            rendered << alternatives.join(QStringLiteral(" | "));
            alternatives.clear();
        }
    }
    if (!alternatives.isEmpty())
        rendered << alternatives.join(QStringLiteral(" | "));
    return rendered.join(QStringLiteral(", "));
}

const char *const kRelationFieldNames[] = {"Depends", "Pre-Depends", "Suggests", "Recommends", "Enhances",
                                           "Conflicts", "Replaces", "Obsoletes", "Breaks", "Provides"};

QString native_architecture()
{
    return QString::fromLatin1(run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).out.trimmed());
}

bool write_file(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A package built by dpkg-deb from a control text, optional debconf templates and one file.
QString build_deb(const QString &root, const QString &name, const QByteArray &control,
                  const QByteArray &templates = QByteArray())
{
    const QString tree = root + QLatin1Char('/') + name;
    if (!QDir().mkpath(tree + QStringLiteral("/DEBIAN")) || !QDir().mkpath(tree + QStringLiteral("/usr/share/doc/") + name))
        return QString();
    if (!write_file(tree + QStringLiteral("/DEBIAN/control"), control))
        return QString();
    if (!templates.isEmpty() && !write_file(tree + QStringLiteral("/DEBIAN/templates"), templates))
        return QString();
    if (!write_file(tree + QStringLiteral("/usr/share/doc/") + name + QStringLiteral("/README"), "readme\n"))
        return QString();
    const QString deb = tree + QStringLiteral(".deb");
    if (!run(QStringLiteral("dpkg-deb"), {QStringLiteral("--nocheck"), QStringLiteral("--root-owner-group"),
                                          QStringLiteral("--build"), tree, deb})
             .ok)
        return QString();
    return deb;
}

QString file_md5(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

}

class TestDeb822 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void classifiesStatusValues_data();
    void classifiesStatusValues();

    void parsesRelationships_data();
    void parsesRelationships();
    void oddFieldsParseLikeLibapt_data();
    void oddFieldsParseLikeLibapt();
    void survivesMalformedFields();
    void relationshipsOfThisSystemAgreeWithLibapt();
    void readsInSeveralThreadsAtOnce();

    void readsSyntheticStatusFile();
    void readsStanzasAcrossReadBlocks();
    void leavesOutTheMaintainerScriptPackage();
    void replacesTheOutputList();
    void refusesUnreadableStatusFiles();

    void readsBuiltPackage();
    void formatsPackageDescription_data();
    void formatsPackageDescription();
    void readsDefaultsOfSparseControl();
    void refusesControlFieldsDpkgRefuses_data();
    void refusesControlFieldsDpkgRefuses();
    void saysWhyDpkgRefusesAControl_data();
    void saysWhyDpkgRefusesAControl();
    void refusesFilesThatAreNoPackage();
    void ignoresLinkedTemplates();
    void readsRealDebianPackages();

private:
    QTemporaryDir m_dir;
    QString m_arch;
};

void TestDeb822::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_arch = native_architecture();
    QVERIFY(!m_arch.isEmpty());
    qunsetenv("DPKG_MAINTSCRIPT_PACKAGE");
}

void TestDeb822::classifiesStatusValues_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("state");
    QTest::newRow("installed") << "install ok installed" << 1;
    QTest::newRow("held") << "hold ok installed" << 1;
    QTest::newRow("deinstalled config") << "deinstall ok config-files" << 0;
    // Whatever is selected, dpkg counts a package with only its configuration files, or none
    // of it, as not there.
    QTest::newRow("purged config") << "purge ok config-files" << 0;
    QTest::newRow("install config") << "install ok config-files" << 0;
    QTest::newRow("purged") << "purge ok not-installed" << 0;
    QTest::newRow("to install") << "install ok not-installed" << 0;
    QTest::newRow("half installed") << "install ok half-installed" << -1;
    QTest::newRow("reinstreq not installed") << "install reinstreq not-installed" << -1;
    QTest::newRow("unpacked") << "install ok unpacked" << -1;
    QTest::newRow("triggers") << "install ok triggers-pending" << -1;
    QTest::newRow("reinstreq") << "install reinstreq installed" << -1;
    QTest::newRow("two blanks") << "install  ok installed" << -1;
    QTest::newRow("two words") << "install installed" << -1;
    QTest::newRow("unknown word") << "install ok broken" << -1;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("capitalised") << "Install ok installed" << -1;
}

void TestDeb822::classifiesStatusValues()
{
    QFETCH(QString, status);
    QFETCH(int, state);
    QCOMPARE(Deb822::status_state(status), state);
}

void TestDeb822::parsesRelationships_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<ZeRelationList>("expected");
    const QString arch = native_architecture();
    QTest::newRow("alternatives") << "a (>= 1.0) | b, c"
                                  << ZeRelationList{{term("a", ZeMetaType::LUT_GreaterThan_Or_EqualTo, "1.0"), term("b")},
                                                    {term("c")}};
    QTest::newRow("every operator") << "a (<= 1), b (>= 2), c (<< 3), d (>> 4), e (= 5)"
                                    << ZeRelationList{{term("a", ZeMetaType::LUT_LessThan_Or_EqualTo, "1")},
                                                      {term("b", ZeMetaType::LUT_GreaterThan_Or_EqualTo, "2")},
                                                      {term("c", ZeMetaType::LUT_LessThan, "3")},
                                                      {term("d", ZeMetaType::LUT_GreaterThan, "4")},
                                                      {term("e", ZeMetaType::LUT_EqualTo, "5")}};
    // The architecture after the colon is the term's own, never part of the name.
    QTest::newRow("any suffix") << "foo:any (= 2)" << ZeRelationList{{term("foo:any", ZeMetaType::LUT_EqualTo, "2")}};
    QTest::newRow("native suffix") << "foo:" + arch << ZeRelationList{{term("foo:" + arch)}};
    QTest::newRow("foreign suffix") << "foo:i386 (>= 1:1.2~rc1) | bar"
                                    << ZeRelationList{{term("foo:i386", ZeMetaType::LUT_GreaterThan_Or_EqualTo, "1:1.2~rc1"), term("bar")}};
    QTest::newRow("empty term ends") << "a, , b" << ZeRelationList{{term("a")}};
    QTest::newRow("malformed term ends") << "a, b (>> 1" << ZeRelationList{{term("a")}};
    QTest::newRow("empty") << "" << ZeRelationList{};
    QTest::newRow("blank") << "   " << ZeRelationList{};
    QTest::newRow("nul ends field") << QString("a, b") + QChar(0) + ", c" << ZeRelationList{{term("a")}, {term("b")}};
    QTest::newRow("trailing bar") << "a |" << ZeRelationList{{term("a")}};
    QTest::newRow("qualifier matches") << "a [" + arch + "], b [!" + arch + "]" << ZeRelationList{{term("a")}};
    QTest::newRow("excluded first alternative") << "x [!" + arch + "] | y, z"
                                                << ZeRelationList{{term("y")}, {term("z")}};
    QTest::newRow("excluded middle alternative") << "x | y [!" + arch + "] | w, z"
                                                 << ZeRelationList{{term("x"), term("w")}, {term("z")}};
    QTest::newRow("whole group excluded") << "x [!" + arch + "] | y [!" + arch + "], z" << ZeRelationList{{term("z")}};
    QTest::newRow("build profile") << "x <!nocheck>, y <nocheck>" << ZeRelationList{{term("x")}};
    QTest::newRow("continuation lines") << "a,\n b |\n\tc" << ZeRelationList{{term("a")}, {term("b"), term("c")}};
    // Lists that make libapt-pkg read past the field or throw: unclosed, or two blanks inside.
    QTest::newRow("unclosed restriction") << "c, a <x y, b" << ZeRelationList{{term("c")}};
    QTest::newRow("unclosed restriction with comma") << "a <x, b" << ZeRelationList{};
    QTest::newRow("unclosed architectures") << "c, a [  x" << ZeRelationList{{term("c")}};
    QTest::newRow("two blanks in restriction") << "a <!x  y>, b" << ZeRelationList{{term("b")}};
    QTest::newRow("two blanks in architectures") << "a [" + arch + " \t i386], b" << ZeRelationList{{term("a")}, {term("b")}};
    QTest::newRow("utf-8 name") << QString::fromUtf8("pkg-\u00e9 (>= 1\u00e9)")
                                << ZeRelationList{{term(QString::fromUtf8("pkg-\u00e9"), ZeMetaType::LUT_GreaterThan_Or_EqualTo,
                                                        QString::fromUtf8("1\u00e9"))}};
}

void TestDeb822::parsesRelationships()
{
    QFETCH(QString, field);
    QFETCH(ZeRelationList, expected);
    QCOMPARE(Deb822::parse_depends(field), expected);
}

void TestDeb822::oddFieldsParseLikeLibapt_data()
{
    QTest::addColumn<QString>("field");
    const QString arch = native_architecture();
    const QStringList fields{
        "a [" + arch + "] <!nocheck> | b, c",
        "a <!nocheck> [" + arch + "], b",
        "a (>= 1) [!" + arch + " i386] | b (<< 2) <stage1>, c",
        "a [(] <x>, b",
        "a (= 1[) <x>, b",
        "a [i386, b",
        "a ((= 1), b",
        "a:native (<= 2) [linux-any], b:any",
        "a | | b",
        " ,a",
    };
    for (const QString &f : fields)
        QTest::newRow(qPrintable(f)) << f;
}

void TestDeb822::oddFieldsParseLikeLibapt()
{
    QFETCH(QString, field);
    QCOMPARE(render(Deb822::parse_depends(field)), libapt_render(field.toStdString()));
}

void TestDeb822::survivesMalformedFields()
{
    // Relationship fields of untrusted packages: list brackets, blanks and operators in every
    // disorder must never bring the reader down.
    static const char alphabet[] = "a <>[]!,|(=1)\t";
    QRandomGenerator rng(822);
    int terms = 0;
    for (int i = 0; i < 20000; ++i) {
        QString field;
        for (int n = 1 + rng.bounded(24); n > 0; --n)
            field += QLatin1Char(alphabet[rng.bounded(int(sizeof(alphabet)) - 1)]);
        for (const auto &group : Deb822::parse_depends(field))
            terms += group.size();
    }
    QVERIFY(terms > 0);
}

void TestDeb822::relationshipsOfThisSystemAgreeWithLibapt()
{
    const QString statusPath = QStringLiteral("/var/lib/dpkg/status");
    QList<ZePackageData> packages;
    QString error;
    QVERIFY2(Deb822::parse_status_file(statusPath, &packages, &error), qPrintable(error));
    QVERIFY(!packages.isEmpty());

    FileFd fd(statusPath.toStdString(), FileFd::ReadOnly);
    pkgTagFile tags(&fd);
    pkgTagSection section;
    int index = 0;
    int fieldsCompared = 0;
    while (tags.Step(section)) {
        const QString status = QString::fromStdString(section.FindS("Status")).trimmed().toLower();
        if (Deb822::status_state(status) == 0)
            continue;
        QVERIFY(index < packages.size());
        const ZePackageData &package = packages.at(index++);
        QCOMPARE(package.name, QString::fromStdString(section.FindS("Package")));
        QCOMPARE(package.version, QString::fromStdString(section.FindS("Version")));
        for (std::size_t kind = 0; kind < zemo::DependencyFieldTable.size(); ++kind) {
            const std::string field = section.FindS(kRelationFieldNames[kind]);
            QCOMPARE(render(package.*zemo::DependencyFieldTable[kind]), libapt_render(field));
            fieldsCompared += !field.empty();
        }
    }
    QCOMPARE(index, packages.size());
    QVERIFY(fieldsCompared > 0);
}

void TestDeb822::readsInSeveralThreadsAtOnce()
{
    // The snapshot task and the package loaders read at the same time, all through one
    // libapt-pkg configuration.
    const QString statusPath = QStringLiteral("/var/lib/dpkg/status");
    QList<ZePackageData> expected;
    QVERIFY(Deb822::parse_status_file(statusPath, &expected, nullptr));
    QVector<QList<ZePackageData>> results(4);
    QVector<QThread *> threads;
    for (int i = 0; i < results.size(); ++i) {
        threads << QThread::create([&results, i, statusPath] {
            for (int round = 0; round < 3; ++round)
                Deb822::parse_status_file(statusPath, &results[i], nullptr);
        });
        threads.last()->start();
    }
    for (QThread *thread : qAsConst(threads)) {
        QVERIFY(thread->wait(120000));
        delete thread;
    }
    for (const auto &result : qAsConst(results))
        QVERIFY(result == expected);
}

namespace {

QStringList package_names(const QList<ZePackageData> &packages)
{
    QStringList names;
    for (const ZePackageData &p : packages)
        names << p.name;
    return names;
}

QByteArray synthetic_status(const QString &arch)
{
    QByteArray text = R"(Package: full
Status: install ok installed
Priority: important
Section: non-free/net
Installed-Size: 2048
Maintainer: Ann Example <ann@example.org>
Architecture: ARCH
Multi-Arch: foreign
Source: bar (1.0-1)
Version: 1:2.0-1
Essential: yes
Depends: libc6 (>= 2.28), a | c
Pre-Depends: dpkg (>= 1.15)
Enhances: editor
Provides: virtual-thing (= 1)
Conffiles:
 /etc/full.conf 0123456789abcdef0123456789abcdef
Description: short
 first
 .
 second
X-Python3-Version: >= 3.9
homepage: https://example.org/

Package: removed
Status: deinstall ok config-files
Version: 1.0

Package: halfway
Status: install ok half-configured
Version: 2.0
Installed-Size: 12x
Depends:

Package: nostatus
Description: one line only

Package: purged
Status: purge ok not-installed
Description: never read

Package: retried
Status: install ok not-installed
Architecture: ARCH

Package: leftover
Status: install ok config-files
Version: 1.0

Package: held
Status: Hold OK Installed
Version: 0:0.9
Priority: optional
Source: holdsrc
Architecture: all
)";
    text.replace("ARCH", arch.toLatin1());
    return text;
}

}

void TestDeb822::readsSyntheticStatusFile()
{
    const QString path = m_dir.filePath(QStringLiteral("status"));
    QVERIFY(write_file(path, synthetic_status(m_arch)));
    QList<ZePackageData> packages;
    QVERIFY(Deb822::parse_status_file(path, &packages, nullptr));

    // dpkg holds a record without Status as not installed.
    QCOMPARE(package_names(packages), (QStringList{"full", "halfway", "held"}));

    const ZePackageData &full = packages.at(0);
    QVERIFY(full.valid);
    QCOMPARE(full.platform, ZeMetaType::PP_Dpkg);
    QCOMPARE(full.priority, ZeMetaType::PT_Important);
    QCOMPARE(full.section, QStringLiteral("non-free/net"));
    QCOMPARE(full.size_installed, 2048.0);
    QCOMPARE(full.maintainer, QStringLiteral("Ann Example <ann@example.org>"));
    QCOMPARE(full.arch, ZeMetaType::AT_Amd64);
    QCOMPARE(full.multi_arch, QStringLiteral("foreign"));
    QCOMPARE(full.source, QStringLiteral("bar"));
    QCOMPARE(full.version, QStringLiteral("1:2.0-1"));
    QVERIFY(full.essential);
    QCOMPARE(full.homepage, QStringLiteral("https://example.org/"));
    QCOMPARE(full.description_short, QStringLiteral("short"));
    // Field lines after the description end it, however their names are spelled; dpkg takes
    // field names in any case.
    QCOMPARE(full.description, QStringLiteral("short first\n second"));
    QCOMPARE(full.depends, (ZeRelationList{{term("libc6", ZeMetaType::LUT_GreaterThan_Or_EqualTo, "2.28")},
                                           {term("a"), term("c")}}));
    QCOMPARE(full.depends_pre, (ZeRelationList{{term("dpkg", ZeMetaType::LUT_GreaterThan_Or_EqualTo, "1.15")}}));
    QCOMPARE(full.depends_enhances, (ZeRelationList{{term("editor")}}));
    QCOMPARE(full.provides, (ZeRelationList{{term("virtual-thing", ZeMetaType::LUT_EqualTo, "1")}}));
    QVERIFY(full.depends_breaks.isEmpty());
    QCOMPARE(full.tags, (QSet<ZeMetaType::Deb822FeatureTag>{ZeMetaType::DFT_Network}));
    QVERIFY(full.md5sum.isEmpty());
    QCOMPARE(full.size, 0.0);

    const ZePackageData &halfway = packages.at(1);
    QVERIFY(!halfway.valid);
    QCOMPARE(halfway.size_installed, 0.0);
    QVERIFY(halfway.depends.isEmpty());
    QCOMPARE(halfway.arch, ZeMetaType::AT_Other);
    QVERIFY(halfway.multi_arch.isEmpty());

    const ZePackageData &held = packages.at(2);
    QVERIFY(held.valid);
    QCOMPARE(held.source, QStringLiteral("holdsrc"));
    QCOMPARE(held.arch, ZeMetaType::AT_Any);
    QCOMPARE(held.priority, ZeMetaType::PT_Optional);
    // As dpkg shows it: an epoch of 0 is no epoch.
    QCOMPARE(held.version, QStringLiteral("0.9"));
}

// Stanzas larger than a page of the file and characters of several bytes are read whole.
void TestDeb822::readsStanzasAcrossReadBlocks()
{
    // A stanza of exactly `size` bytes, its last line's newline included, padded in its
    // description so that `end` closes it.
    const auto stanza = [](const QByteArray &start, int size, const QByteArray &end) {
        const QByteArray head = start + "\nStatus: install ok installed\nVersion: 1\nDescription: d\n ";
        return head + QByteArray(size - head.size() - end.size() - 1, 'x') + end + "\n";
    };
    QByteArray text = stanza("Package: big", 65536, "") + "\n";
    QCOMPARE(text.mid(65535, 2), QByteArray("\n\n"));
    text += stanza("Package: wide", 131071 + 5 - text.size(), "\xC3\xA9yz") + "\n";
    QCOMPARE(text.mid(131071, 2), QByteArray("\xC3\xA9"));
    text += QByteArray("Package: last\nStatus: install ok installed\nVersion: 2\n");

    const QString path = m_dir.filePath(QStringLiteral("status-blocks"));
    QVERIFY(write_file(path, text));
    QList<ZePackageData> packages;
    QVERIFY(Deb822::parse_status_file(path, &packages, nullptr));
    QCOMPARE(package_names(packages), (QStringList{"big", "wide", "last"}));
    QVERIFY(packages.at(0).description.endsWith(QStringLiteral("xxx")));
    QVERIFY(packages.at(1).description.endsWith(QString::fromUtf8("xx\xC3\xA9yz")));
    QCOMPARE(packages.at(2).version, QStringLiteral("2"));
}

void TestDeb822::leavesOutTheMaintainerScriptPackage()
{
    const QString path = m_dir.filePath(QStringLiteral("status-maintscript"));
    QVERIFY(write_file(path, synthetic_status(m_arch)));
    QList<ZePackageData> packages;
    qputenv("DPKG_MAINTSCRIPT_PACKAGE", "halfway");
    const bool ok = Deb822::parse_status_file(path, &packages, nullptr);
    qunsetenv("DPKG_MAINTSCRIPT_PACKAGE");
    QVERIFY(ok);
    QCOMPARE(package_names(packages), (QStringList{"full", "held"}));
}

void TestDeb822::replacesTheOutputList()
{
    const QString path = m_dir.filePath(QStringLiteral("status-empty"));
    QVERIFY(write_file(path, "\n\nPackage: gone\nStatus: purge ok not-installed\n\n"));
    QList<ZePackageData> packages{ZePackageData(), ZePackageData()};
    QVERIFY(Deb822::parse_status_file(path, &packages, nullptr));
    QVERIFY(packages.isEmpty());
}

void TestDeb822::refusesUnreadableStatusFiles()
{
    const QList<ZePackageData> before{ZePackageData()};
    const struct
    {
        QString path;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("Empty file path.")},
        {m_dir.filePath(QStringLiteral("missing")), QStringLiteral("File not found.")},
        {m_dir.path(), QStringLiteral("Is a directory")},
        // Opens, but reading its first page fails (nothing is mapped at address 0).
        {QStringLiteral("/proc/self/mem"), QStringLiteral("reading package info file '/proc/self/mem'")},
        // dpkg itself refuses it.
        {m_dir.filePath(QStringLiteral("status-refused")), QStringLiteral("first (want) word in 'Status' field: is missing a value")},
    };
    QVERIFY(write_file(m_dir.filePath(QStringLiteral("status-refused")), "Package: emptystatus\nStatus:\nVersion: 3\n"));
    for (const auto &c : cases) {
        QList<ZePackageData> packages = before;
        QString error;
        QVERIFY(!Deb822::parse_status_file(c.path, &packages, &error));
        QVERIFY2(error.contains(c.message), qPrintable(error));
        QCOMPARE(packages.size(), 1);
        QVERIFY(!Deb822::parse_status_file(c.path, &packages, nullptr));
    }
}

void TestDeb822::readsBuiltPackage()
{
    const QByteArray templates = "Template: full/question\nType: boolean\nDefault: true\nDescription: Ask?\n Long text.\n\n";
    const QString deb = build_deb(m_dir.path(), QStringLiteral("fullpkg"), R"(Package: fullpkg
Version: 2:1.5-3
Architecture: all
Maintainer: Ann Example <ann@example.org>
Source: fullsrc (1.5-1)
Section: contrib/libdevel
Priority: required
Essential: no
Homepage: https://example.org/full
Installed-Size: 321
Depends: libc6 (>= 2.28), foo | bar (<< 2)
Enhances: editor
Breaks: old (<< 1)
Provides: thing
Description: tool
 Line one
 line two
)",
                                  templates);
    QVERIFY(!deb.isEmpty());

    ZePackageData package;
    QString error;
    QVERIFY2(Deb822::parse_deb_file(deb, &package, &error), qPrintable(error));
    QVERIFY(error.isEmpty());
    const auto field = [&](const char *name) {
        return QString::fromUtf8(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QString::fromLatin1(name)}).out).trimmed();
    };
    QCOMPARE(package.filename, QStringLiteral("fullpkg.deb"));
    QVERIFY(package.valid);
    QCOMPARE(package.platform, ZeMetaType::PP_Dpkg);
    QCOMPARE(package.name, field("Package"));
    QCOMPARE(package.version, field("Version"));
    QCOMPARE(package.maintainer, field("Maintainer"));
    QCOMPARE(package.section, field("Section"));
    QCOMPARE(package.homepage, field("Homepage"));
    QCOMPARE(package.source, QStringLiteral("fullsrc"));
    QCOMPARE(package.arch, ZeMetaType::AT_Any);
    QCOMPARE(package.priority, ZeMetaType::PT_Required);
    QVERIFY(!package.essential);
    QCOMPARE(package.size_installed, field("Installed-Size").toDouble());
    QCOMPARE(render(package.depends), field("Depends"));
    QCOMPARE(render(package.depends_enhances), field("Enhances"));
    QCOMPARE(render(package.depends_breaks), field("Breaks"));
    QCOMPARE(render(package.provides), field("Provides"));
    QVERIFY(package.depends_conflicts.isEmpty());
    QCOMPARE(package.description_short, QStringLiteral("tool"));
    QCOMPARE(package.description, QStringLiteral(" Line one line two"));
    QCOMPARE(package.md5sum, file_md5(deb).toUpper());
    QCOMPARE(package.size, QFileInfo(deb).size() / 1024.0);
    QCOMPARE(package.templates, QString::fromUtf8(templates).trimmed() + QLatin1Char('\n'));
    QVERIFY(package.filelist.isEmpty());
    QCOMPARE(package.tags, (QSet<ZeMetaType::Deb822FeatureTag>{ZeMetaType::DFT_Runtime, ZeMetaType::DFT_DevelopmentLibrary}));

    ZePackageData again;
    again.force_installation = true;
    again.filelist = QStringList{"/leftover"};
    QVERIFY(Deb822::parse_deb_file(deb, &again, nullptr));
    QCOMPARE(again, package);
}

void TestDeb822::formatsPackageDescription_data()
{
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QString>("synopsis");
    QTest::addColumn<QString>("formatted");
    QTest::newRow("paragraphs and bullets") << QByteArray("tool\n Line one\n line two\n .\n Para\n * item")
                                            << "tool" << QString::fromUtf8(" Line one line two\n\n Para\n \u2022 item");
    QTest::newRow("dash bullets on a new paragraph") << QByteArray("tool\n Intro\n .\n - one\n - two")
                                                     << "tool" << QString::fromUtf8(" Intro\n \u2022 one\n \u2022 two");
    QTest::newRow("one line") << QByteArray("just this") << "just this" << "just this";
    QTest::newRow("synopsis repeated later") << QByteArray("tool\n tool\n more") << "tool" << " tool more";
    QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9\n na\xc3\xafve  text") << QString::fromUtf8("café")
                           << QString::fromUtf8(" naïve text");
}

void TestDeb822::formatsPackageDescription()
{
    QFETCH(QByteArray, description);
    QFETCH(QString, synopsis);
    QFETCH(QString, formatted);
    const QString deb = build_deb(m_dir.path(), QStringLiteral("desc%1").arg(QTest::currentDataTag()).remove(' '),
                                  "Package: desc\nVersion: 1\nArchitecture: all\nDescription: " + description + "\n");
    QVERIFY(!deb.isEmpty());
    ZePackageData package;
    QVERIFY(Deb822::parse_deb_file(deb, &package, nullptr));
    QCOMPARE(package.description_short, synopsis);
    QCOMPARE(package.description, formatted);
}

void TestDeb822::readsDefaultsOfSparseControl()
{
    const QString deb = build_deb(m_dir.path(), QStringLiteral("sparse"), "Package: sparse\nVersion: 1\nArchitecture: other\n");
    QVERIFY(!deb.isEmpty());
    ZePackageData package;
    QString error;
    QVERIFY(Deb822::parse_deb_file(deb, &package, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(package.priority, ZeMetaType::PT_Extra);
    QCOMPARE(package.arch, ZeMetaType::AT_Other);
    QCOMPARE(package.source, QStringLiteral("sparse"));
    QVERIFY(package.templates.isEmpty());
    QVERIFY(package.description.isEmpty());
}

void TestDeb822::refusesControlFieldsDpkgRefuses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("arch");
    // The field the reader refuses, empty when it reads the package.
    QTest::addColumn<QString>("refused");

    QTest::newRow("plain") << "hello" << "1.0" << "all" << "";
    QTest::newRow("every part of a version") << "h" << "+1:1.0~rc1+b2:x-3.1~y" << "amd64" << "";
    QTest::newRow("name in capitals") << "Hello" << "1.0" << "any" << "";
    QTest::newRow("architecture dpkg names") << "hello" << "1.0" << "linux-any" << "";
    QTest::newRow("largest epoch") << "hello" << "2147483647:1" << "all" << "";
    QTest::newRow("version on two lines") << "hello" << "1.0\n | evil | row |" << "all" << "version";
    QTest::newRow("blank in a version") << "hello" << "1.0 2" << "all" << "version";
    QTest::newRow("version without a digit first") << "hello" << "a1.0" << "all" << "version";
    QTest::newRow("underscore in a version") << "hello" << "1.0_1" << "all" << "version";
    QTest::newRow("empty revision") << "hello" << "1.0-" << "all" << "version";
    QTest::newRow("underscore in a revision") << "hello" << "1.0-a_b" << "all" << "version";
    QTest::newRow("epoch that is no number") << "hello" << "x:1.0" << "all" << "version";
    QTest::newRow("nothing after the epoch") << "hello" << "1:" << "all" << "version";
    QTest::newRow("negative epoch") << "hello" << "-1:1.0" << "all" << "version";
    QTest::newRow("epoch beyond an int") << "hello" << "2147483648:1" << "all" << "version";
    QTest::newRow("non-ASCII letter") << "hello" << QString::fromUtf8("1\xc3\xa9") << "all" << "version";
    QTest::newRow("name on two lines") << "hello\n x" << "1.0" << "all" << "name";
    QTest::newRow("underscore in a name") << "hello_x" << "1.0" << "all" << "name";
    QTest::newRow("name starting with a dash") << "-hello" << "1.0" << "all" << "name";
    QTest::newRow("no architecture") << "hello" << "1.0" << QString() << "architecture";
    QTest::newRow("two architectures") << "hello" << "1.0" << "amd64 i386" << "architecture";
    QTest::newRow("underscore in an architecture") << "hello" << "1.0" << "amd_64" << "architecture";
}

// A value dpkg refuses would enter a project as a package dpkg could install, and a line break
// in it would reach the reports. dpkg-deb judges the same control file: it refuses names and
// versions, and warns about an architecture name that no system has (dpkg then refuses to
// install the package).
void TestDeb822::refusesControlFieldsDpkgRefuses()
{
    QFETCH(QString, name);
    QFETCH(QString, version);
    QFETCH(QString, arch);
    QFETCH(QString, refused);
    QByteArray control = "Package: " + name.toUtf8() + "\nVersion: " + version.toUtf8() + "\n";
    if (!arch.isNull())
        control += "Architecture: " + arch.toUtf8() + "\n";
    const QString tree = QStringLiteral("fields-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString deb = build_deb(m_dir.path(), tree, control);
    QVERIFY(!deb.isEmpty());

    ZePackageData package;
    QString error;
    const bool read = Deb822::parse_deb_file(deb, &package, &error);
    QVERIFY2(read == refused.isEmpty(), qPrintable(error));
    if (!read)
        QVERIFY2(error.startsWith("dpkg does not accept the package " + refused + " \""), qPrintable(error));

    QProcess dpkg_deb;
    dpkg_deb.start(QStringLiteral("dpkg-deb"), {QStringLiteral("--build"), m_dir.filePath(tree), m_dir.filePath(tree + ".checked.deb")});
    QVERIFY(dpkg_deb.waitForFinished(120000));
    const QString verdict = QString::fromUtf8(dpkg_deb.readAllStandardError());
    const bool accepted = dpkg_deb.exitStatus() == QProcess::NormalExit && dpkg_deb.exitCode() == 0
                          && !verdict.contains(QLatin1String("is not a valid architecture name"));
    QVERIFY2(accepted == refused.isEmpty(), qPrintable(verdict));
}

void TestDeb822::saysWhyDpkgRefusesAControl_data()
{
    // A control line of an amd64 package, and the start of the refusal the control reader says
    // (empty when dpkg installs the package). dpkg-deb judges the control file as dpkg does at
    // unpack, but for a name provided with an architecture: both take the package, and dpkg
    // then takes it for the provider of no name a dependency can ask for.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("qualified relations") << "Depends: a:any (>= 1) | b:i386, c (<< 2)" << "";
    QTest::newRow("Multi-Arch in capitals") << "Multi-Arch: Same" << "";
    QTest::newRow("Protected in capitals") << "Protected: Yes" << "";
    QTest::newRow("a field given twice") << "Version: 2.0" << "its control data holds the Version field twice";
    QTest::newRow("an unknown Multi-Arch") << "Multi-Arch: bogus" << "dpkg does not accept \"Multi-Arch: bogus\"";
    QTest::newRow("an unknown Essential") << "Essential: maybe" << "dpkg does not accept \"Essential: maybe\"";
    QTest::newRow("a relation not closed") << "Depends: a (>> 1, b" << "dpkg cannot read its Depends field";
    QTest::newRow("an architecture list") << "Depends: a [amd64]" << "dpkg cannot read its Depends field";
    QTest::newRow("a restriction list") << "Pre-Depends: a <!nocheck>" << "dpkg cannot read its Pre-Depends field";
    QTest::newRow("an empty term") << "Breaks: a, , b" << "dpkg cannot read its Breaks field";
    QTest::newRow("a comma at the end") << "Conflicts: a," << "dpkg cannot read its Conflicts field";
    QTest::newRow("a version dpkg refuses") << "Depends: a (>= 1.0_x)" << "dpkg does not accept the version \"1.0_x\"";
    QTest::newRow("a name provided for any architecture") << "Provides: v:any" << "it provides \"v:any\"";
}

void TestDeb822::saysWhyDpkgRefusesAControl()
{
    QFETCH(QString, line);
    QFETCH(QString, refusal);
    const QByteArray control = "Package: zc\nVersion: 1.0\nArchitecture: amd64\nMaintainer: T <t@example.org>\n" + line.toUtf8()
                               + "\nDescription: control\n";
    const QString tree = QStringLiteral("control-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString deb = build_deb(m_dir.path(), tree, control);
    QVERIFY(!deb.isEmpty());

    Deb822Control read;
    QString error;
    QVERIFY2(Deb822::read_control(deb, &read, &error), qPrintable(error));
    QVERIFY2(refusal.isEmpty() ? read.refusal.isEmpty() : read.refusal.startsWith(refusal), qPrintable(read.refusal));
    QCOMPARE(read.package.name, QStringLiteral("zc"));

    QProcess dpkg_deb;
    dpkg_deb.start(QStringLiteral("dpkg-deb"), {QStringLiteral("--build"), m_dir.filePath(tree), m_dir.filePath(tree + ".checked.deb")});
    QVERIFY(dpkg_deb.waitForFinished(120000));
    const bool built = dpkg_deb.exitStatus() == QProcess::NormalExit && dpkg_deb.exitCode() == 0;
    QVERIFY2(built == (refusal.isEmpty() || line.startsWith("Provides:")), dpkg_deb.readAllStandardError().constData());
}

void TestDeb822::refusesFilesThatAreNoPackage()
{
    const QString text = m_dir.filePath(QStringLiteral("note.deb"));
    QVERIFY(write_file(text, "not a package\n"));
    const QString arOnly = m_dir.filePath(QStringLiteral("other.deb"));
    QVERIFY(run(QStringLiteral("ar"), {QStringLiteral("rc"), arOnly, text}).ok);

    ZePackageData kept;
    kept.name = QStringLiteral("kept");
    const struct
    {
        QString path;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("Empty file path.")},
        {text, QStringLiteral("File Read Failure.")},
        {arOnly, QStringLiteral("File Read Failure.")},
        {m_dir.filePath(QStringLiteral("missing.deb")), QStringLiteral("File Read Failure.")},
    };
    for (const auto &c : cases) {
        ZePackageData package = kept;
        QString error;
        QVERIFY(!Deb822::parse_deb_file(c.path, &package, &error));
        QCOMPARE(error, c.message);
        QCOMPARE(package, kept);
    }

    QString error;
    QVERIFY(Deb822::read_templates(text, &error).isEmpty());
    QVERIFY(error.startsWith(QStringLiteral("'dpkg -e' command returned an error: ")));
    QVERIFY(error.size() > int(qstrlen("'dpkg -e' command returned an error: ")));
}

void TestDeb822::ignoresLinkedTemplates()
{
    // A hand-made package whose control archive carries "templates" as a link to a file of
    // this machine: dpkg -e extracts the link, and reading must not follow it.
    const QString secret = m_dir.filePath(QStringLiteral("secret"));
    QVERIFY(write_file(secret, "root-only secret\n"));
    const QString work = m_dir.filePath(QStringLiteral("linked"));
    QVERIFY(QDir().mkpath(work + QStringLiteral("/control")));
    QVERIFY(write_file(work + QStringLiteral("/control/control"), "Package: linked\nVersion: 1\nArchitecture: all\n"));
    QVERIFY(QFile::link(secret, work + QStringLiteral("/control/templates")));
    QVERIFY(QDir().mkpath(work + QStringLiteral("/data")));
    QVERIFY(write_file(work + QStringLiteral("/debian-binary"), "2.0\n"));
    QVERIFY(run(QStringLiteral("tar"), {QStringLiteral("-czf"), QStringLiteral("control.tar.gz"), QStringLiteral("-C"),
                                        QStringLiteral("control"), QStringLiteral(".")},
                work)
                .ok);
    QVERIFY(run(QStringLiteral("tar"), {QStringLiteral("-czf"), QStringLiteral("data.tar.gz"), QStringLiteral("-C"),
                                        QStringLiteral("data"), QStringLiteral(".")},
                work)
                .ok);
    const QString deb = work + QStringLiteral(".deb");
    QVERIFY(run(QStringLiteral("ar"), {QStringLiteral("rc"), deb, QStringLiteral("debian-binary"),
                                       QStringLiteral("control.tar.gz"), QStringLiteral("data.tar.gz")},
                work)
                .ok);

    ZePackageData package;
    QString error;
    QVERIFY2(Deb822::parse_deb_file(deb, &package, &error), qPrintable(error));
    QCOMPARE(package.name, QStringLiteral("linked"));
    QVERIFY(package.templates.isEmpty());
    QVERIFY(!package.templates.contains(QStringLiteral("secret")));
}

void TestDeb822::readsRealDebianPackages()
{
    const QString cache = QStringLiteral(ZE_TEST_BUILD_DIR "/debian-packages");
    QVERIFY(QDir().mkpath(cache));
    const QStringList wanted{"hello", "ucf", "libpam-runtime", "sensible-utils"};
    QStringList debs;
    for (const QString &name : wanted) {
        QStringList found = QDir(cache).entryList({name + QStringLiteral("_*.deb")}, QDir::Files);
        if (found.isEmpty()) {
            QProcess apt;
            apt.setWorkingDirectory(cache);
            apt.start(QStringLiteral("apt-get"), {QStringLiteral("download"), QStringLiteral("-q"), name});
            if (!apt.waitForStarted() || !apt.waitForFinished(60000) || apt.exitCode() != 0) {
                apt.kill();
                apt.waitForFinished();
                QSKIP("The Debian archive cannot be reached.");
            }
            found = QDir(cache).entryList({name + QStringLiteral("_*.deb")}, QDir::Files);
        }
        QVERIFY(!found.isEmpty());
        debs << QDir(cache).filePath(found.first());
    }

    int withTemplates = 0;
    for (const QString &deb : qAsConst(debs)) {
        ZePackageData package;
        QString error;
        QVERIFY2(Deb822::parse_deb_file(deb, &package, &error), qPrintable(deb + QLatin1Char(' ') + error));
        const auto field = [&](const char *name) {
            return QString::fromUtf8(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QString::fromLatin1(name)}).out).trimmed();
        };
        QCOMPARE(package.name, field("Package"));
        QCOMPARE(package.version, field("Version"));
        QCOMPARE(package.maintainer, field("Maintainer"));
        QCOMPARE(package.section, field("Section"));
        QCOMPARE(package.homepage, field("Homepage"));
        QCOMPARE(package.size_installed, field("Installed-Size").toDouble());
        QCOMPARE(package.description_short, field("Description").section(QLatin1Char('\n'), 0, 0));
        for (std::size_t kind = 0; kind < zemo::DependencyFieldTable.size(); ++kind) {
            const QString expected = field(kRelationFieldNames[kind]).simplified();
            QCOMPARE(render(package.*zemo::DependencyFieldTable[kind]), expected);
        }
        QCOMPARE(package.md5sum,
                 QString::fromLatin1(run(QStringLiteral("md5sum"), {deb}).out.left(32)).toUpper());
        QCOMPARE(package.size, QFileInfo(deb).size() / 1024.0);

        const Run templates = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--info"), deb, QStringLiteral("templates")});
        if (templates.ok) {
            ++withTemplates;
            QCOMPARE(package.templates, QString::fromUtf8(templates.out).trimmed() + QLatin1Char('\n'));
        } else {
            QVERIFY(package.templates.isEmpty());
        }
    }
    QVERIFY(withTemplates >= 2);
}

QTEST_GUILESS_MAIN(TestDeb822)
#include "tst_deb822.moc"
