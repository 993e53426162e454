#include "support/zedebfixture.h"
#include "support/zefaketool.h"
#include "support/zepatchbuilder.h"
#include "support/zesandboxsystem.h"
#include "support/zewholeoutput.h"

#include <QtTest>

namespace {

QString package_state(const QString &name)
{
    return QString::fromUtf8(zesandbox::standard_output("dpkg-query", { "-W", "-f=${Version} ${db:Status-Status}", "--", name })).trimmed();
}

QString read_text(const QString &path)
{
    return QString::fromUtf8(zesandbox::file_content(path));
}

// A package in the fixtures' one-line form, "name version; Field: value; ...", split into its
// name, version and control lines.
struct Spec
{
    QString name;
    QString version;
    QStringList control;

    explicit Spec(const QString &text)
    {
        QStringList parts = text.split(';');
        const QStringList head = parts.takeFirst().split(' ', Qt::SkipEmptyParts);
        name = head.value(0);
        version = head.value(1);
        for (const QString &part : qAsConst(parts))
            control << part.trimmed();
    }

    // The pre-dependencies as "name minimum" pairs, the first alternative of each group.
    QList<QPair<QString, QString>> pre_dependencies() const
    {
        QList<QPair<QString, QString>> found;
        for (const QString &line : control) {
            if (!line.startsWith("Pre-Depends:"))
                continue;
            for (const QString &group : line.section(':', 1).split(',')) {
                const QString term = group.section('|', 0, 0).trimmed();
                const QString name = term.section(' ', 0, 0);
                const QString version = term.contains(">=") ? term.section(">=", 1).remove(')').trimmed() : QString();
                found << qMakePair(name, version);
            }
        }
        return found;
    }
};

}

// How the console hands packages to dpkg where dpkg's checks depend on the order of its
// unpack and configure runs: a pre-dependency is never forced, a set no order fits is refused
// before anything changes, and the triggers the run activated are done on every ending. Each
// as a user finds it in the throwaway root.
class TestZePilexDpkgOrderSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void installsInAnOrderDpkgTakesWithoutForce_data();
    void installsInAnOrderDpkgTakesWithoutForce();
    void refusesACircleThroughAPreDependency();
    void forcesNoCheckAndDefersTriggersToTheEnd();
    void runsTheTriggersOfAFailedRunBeforeItEnds_data();
    void runsTheTriggersOfAFailedRunBeforeItEnds();
    void runsTheTriggersOfInstalledPackagesOnce();
    void configuresAWatcherAfterWhatActivatesItsTrigger_data();
    void configuresAWatcherAfterWhatActivatesItsTrigger();
    void refusesPendingTriggersNamingTheWayOut();

private:
    // The package of the one-line form; each pre-dependency gets a preinst that fails unless dpkg has it
    // configured, at least at the version named, as Debian's preinsts may rely on.
    QString deb(const QString &line, const QMap<QString, QByteArray> &files = {}, QMap<QString, QByteArray> members = {});
    // The package of the one-line form watching what its triggers member names; its handler
    // adds a line to /var/lib/RECORD/runs each time it runs.
    QString watcher(const QString &line, const QByteArray &triggers, const QString &record);
    QString build_patch(const QString &name, const QStringList &debs);
    static zesandbox::Run install(const QString &patch);
    static QString dpkg_install(const QStringList &debs);

    QTemporaryDir m_dir;
    int m_debs = 0;
};

void TestZePilexDpkgOrderSandbox::initTestCase()
{
    if (qgetenv("ZE_IN_SANDBOX") != "1")
        QFAIL("installs packages as root: run it through tests/sandbox.sh");
    QVERIFY(m_dir.isValid());
    qputenv("DEBIAN_FRONTEND", "noninteractive");
}

QString TestZePilexDpkgOrderSandbox::deb(const QString &text, const QMap<QString, QByteArray> &files, QMap<QString, QByteArray> members)
{
    const Spec spec(text);
    QString checks;
    for (const auto &pre : spec.pre_dependencies()) {
        checks += QStringLiteral("[ \"$(dpkg-query -W -f='${db:Status-Status}' %1)\" = installed ] || { echo %1 is not configured >&2; "
                                 "exit 1; }\n")
                      .arg(pre.first);
        if (!pre.second.isEmpty())
            checks += QStringLiteral("dpkg --compare-versions \"$(dpkg-query -W -f='${Version}' %1)\" ge %2 || { echo %1 is older "
                                     "than %2 >&2; exit 1; }\n")
                          .arg(pre.first, pre.second);
    }
    if (!checks.isEmpty() && !members.contains("preinst"))
        members.insert("preinst", ("#!/bin/sh\n" + checks).toUtf8());
    members.insert("control", QStringLiteral("Package: %1\nVersion: %2\nArchitecture: all\nMaintainer: Ann <ann@example.org>\n%3"
                                             "Description: fixture\n")
                                  .arg(spec.name, spec.version, spec.control.isEmpty() ? QString() : spec.control.join('\n') + '\n')
                                  .toUtf8());
    return zefixture::build_deb(m_dir.filePath(QStringLiteral("debs%1").arg(++m_debs)), spec.name, files, members, {}, spec.version);
}

QString TestZePilexDpkgOrderSandbox::watcher(const QString &line, const QByteArray &triggers, const QString &record)
{
    const QByteArray handler = QStringLiteral("#!/bin/sh\nif [ \"$1\" = triggered ]; then mkdir -p /var/lib/%1; echo run >> /var/lib/%1/runs; fi\n")
                                   .arg(record)
                                   .toUtf8();
    return deb(line, {}, { { "triggers", triggers }, { "postinst", handler } });
}

QString TestZePilexDpkgOrderSandbox::build_patch(const QString &name, const QStringList &debs)
{
    ZePatchBuilder builder;
    builder.project().name = name;
    builder.project().version = "1.0";
    builder.project().uuid = QUuid::createUuid();
    builder.project().need_os_backup = false;
    builder.project().need_os_reboot = false;
    for (const QString &file : debs) {
        if (file.isEmpty() || !builder.add_package(file))
            return QString();
    }
    const QString root = m_dir.filePath(name);
    QString error;
    return builder.build(root, &error) ? root : QString();
}

zesandbox::Run TestZePilexDpkgOrderSandbox::install(const QString &patch)
{
    return zesandbox::run_console({ "--skip-env-check", "--install", patch });
}

// dpkg -i of the files; empty when it succeeded, else what it said.
QString TestZePilexDpkgOrderSandbox::dpkg_install(const QStringList &debs)
{
    int status = -1;
    const QByteArray output = zesandbox::command("dpkg", QStringList{ "-i", "--" } + debs, &status);
    return status == 0 ? QString() : QString::fromUtf8(output);
}

void TestZePilexDpkgOrderSandbox::installsInAnOrderDpkgTakesWithoutForce_data()
{
    // The packages installed before and the patch's, each in the one-line form; each set has
    // one order of unpack and configure runs that dpkg takes without forcing anything, as apt
    // finds it.
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("patch");
    QTest::newRow("the pre-dependency's new version breaks the old dependent")
        << QStringList{ "zo1-w 1.0", "zo1-p 1.0" }
        << QStringList{ "zo1-w 2.0; Pre-Depends: zo1-p (>= 2.0)", "zo1-p 2.0; Breaks: zo1-w (<< 2.0)" };
    QTest::newRow("the pre-dependency's new version depends on the old dependent")
        << QStringList{ "zo2-w 1.0", "zo2-p 1.0" } << QStringList{ "zo2-w 2.0; Pre-Depends: zo2-p (>= 2.0)", "zo2-p 2.0; Depends: zo2-w" };
    QTest::newRow("the pre-dependency conflicts with what depends on its dependent")
        << QStringList() << QStringList{ "zo3-a 1.0; Conflicts: zo3-d (<< 1.0)", "zo3-d 1.0; Depends: zo3-g", "zo3-g 1.0; Pre-Depends: zo3-a" };
    QTest::newRow("the pre-dependency breaks the old version of what depends on its dependent")
        << QStringList{ "zo4-h 0.5" }
        << QStringList{ "zo4-b 1.0; Breaks: zo4-h (<< 1.0)", "zo4-h 1.0; Depends: zo4-d", "zo4-d 1.0; Pre-Depends: zo4-b" };
    QTest::newRow("the new dependency breaks an old package and pre-depends on an upgraded one")
        << QStringList{ "zo12-a 1.0", "zo12-c 1.5-2" }
        << QStringList{ "zo12-a 2.0; Depends: zo12-c (>= 2.0) | zo12-d (>= 1:0.3)", "zo12-c 2.0; Pre-Depends: zo12-d (>= 1:0.3)",
                        "zo12-d 1:0.3; Pre-Depends: zo12-a; Breaks: zo12-c (<< 2.0)" };
    QTest::newRow("the only provider of a name upgraded, conflicting with it as before")
        << QStringList{ "zo9-m 1.0; Provides: zo9-mta; Conflicts: zo9-mta", "zo9-mail 1.0; Depends: zo9-mta" }
        << QStringList{ "zo9-m 2.0; Provides: zo9-mta; Conflicts: zo9-mta" };
}

void TestZePilexDpkgOrderSandbox::installsInAnOrderDpkgTakesWithoutForce()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, patch);
    QStringList before;
    for (const QString &spec : qAsConst(installed))
        before << deb(spec);
    if (!before.isEmpty())
        QCOMPARE(dpkg_install(before), QString());
    QStringList debs;
    for (const QString &spec : qAsConst(patch))
        debs << deb(spec);
    const QString root = build_patch(QStringLiteral("order-%1").arg(QTest::currentDataTag()).replace(' ', '-'), debs);
    QVERIFY(!root.isEmpty());

    const zesandbox::Run run = install(root);
    ZE_VERIFY_OUTPUT(run.status == 0 && !run.output().contains("pre-dependency problem"), run.output());
    for (const QString &spec : qAsConst(patch)) {
        const Spec package(spec);
        QCOMPARE(package_state(package.name), package.version + " installed");
    }
    QCOMPARE(zesandbox::command("dpkg", { "--audit" }), QByteArray());
}

void TestZePilexDpkgOrderSandbox::refusesACircleThroughAPreDependency()
{
    // F can be unpacked only once the old H is gone, and the new H only once F is configured:
    // no order meets both without forcing one.
    QCOMPARE(dpkg_install({ deb("zo5-h 0.5") }), QString());
    const QString root = build_patch("circle", { deb("zo5-f 1.0; Conflicts: zo5-h (<< 1.2-1)"), deb("zo5-h 1.2-1; Pre-Depends: zo5-f") });
    QVERIFY(!root.isEmpty());
    const zesandbox::AuditedState before;
    const zesandbox::Run run = install(root);
    ZE_VERIFY_OUTPUT(run.status != 0 && run.output().contains("No order of unpacking and configuring meets the pre-dependencies and "
                                                              "conflicts among: zo5-f, zo5-h"),
                     run.output());
    QCOMPARE(before.changes(), QString());
}

void TestZePilexDpkgOrderSandbox::forcesNoCheckAndDefersTriggersToTheEnd()
{
    // An installed watcher whose trigger dpkg never finishes by itself, and a patch taking two
    // unpack and two configure runs, each of which activates the trigger.
    QCOMPARE(dpkg_install({ watcher("zo14-t 1.0", "interest-noawait /usr/share/zo14\n", "zo14") }), QString());
    const QString root = build_patch("arguments", { deb("zo14-a 1.0; Pre-Depends: zo14-l", { { "usr/share/zo14/a", "a\n" } }),
                                                    deb("zo14-l 1.0", { { "usr/share/zo14/l", "l\n" } }) });
    QVERIFY(!root.isEmpty());
    const QString tools = m_dir.filePath("dpkg-wrapper");
    const QString calls = m_dir.filePath("dpkg-calls");
    QVERIFY(QDir().mkpath(tools));
    const QString logging = QStringLiteral("printf '%s\\n' \"$*\" >> '%1'\nexec /usr/bin/dpkg \"$@\"").arg(calls);
    QVERIFY(!write_fake_tool(tools, "dpkg", logging).isEmpty());

    const zesandbox::Run run = zesandbox::run_console({ "--skip-env-check", "--install", root },
                                                      { { "PATH", tools + ':' + qEnvironmentVariable("PATH") } });
    ZE_VERIFY_OUTPUT(run.status == 0, run.output());
    // Each package run as "action [deferring] [forced checks]": no run skips a check of dpkg's,
    // and the triggers wait for the end, the last run, which runs them once, as apt does.
    static const QStringList skipping{ "--force-depends", "--force-configure-any", "--force-conflicts", "--force-breaks",
                                       "--force-all" };
    QStringList runs;
    for (const QString &line : read_lines(calls)) {
        const QStringList words = line.split(' ');
        const QString action = words.value(0);
        if (action != "--unpack" && action != "--configure" && action != "--triggers-only")
            continue;
        QStringList shown{ action.mid(2) };
        if (words.contains("--no-triggers"))
            shown << "deferring";
        for (const QString &word : words) {
            if (skipping.contains(word.section('=', 0, 0)))
                shown << word;
        }
        runs << shown.join(' ');
    }
    QCOMPARE(runs.join(" / "), QString("unpack deferring / configure deferring / unpack deferring / configure"));
    QCOMPARE(read_text("/var/lib/zo14/runs"), QString("run\n"));
    QCOMPARE(package_state("zo14-t"), QString("1.0 installed"));
    QCOMPARE(zesandbox::command("dpkg", { "--audit" }), QByteArray());
}

void TestZePilexDpkgOrderSandbox::runsTheTriggersOfAFailedRunBeforeItEnds_data()
{
    // The watcher's interest: with "interest" the failing package awaits the trigger and dpkg
    // takes care of it; with "interest-noawait" only a trigger run does.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("interest");
    QTest::newRow("awaited") << "zo6" << "interest";
    QTest::newRow("not awaited") << "zo15" << "interest-noawait";
}

void TestZePilexDpkgOrderSandbox::runsTheTriggersOfAFailedRunBeforeItEnds()
{
    // The first package activates a trigger of an installed package; the run then fails in the
    // second one's preinst, without a backup to go back to.
    QFETCH(QString, name);
    QFETCH(QString, interest);
    QCOMPARE(dpkg_install({ watcher(name + "-t 1.0", (interest + " /usr/share/" + name + "\n").toUtf8(), name) }), QString());
    const QString failing = build_patch(name + "-failing", { deb(name + "-a 1.0", { { "usr/share/" + name + "/a", "a\n" } }),
                                                             deb(name + "-b 1.0; Pre-Depends: " + name + "-a", {},
                                                                 { { "preinst", "#!/bin/sh\nexit 1\n" } }) });
    QVERIFY(!failing.isEmpty());
    const zesandbox::Run run = install(failing);
    // The installation ran them itself: its ending finds nothing dpkg left unfinished.
    ZE_VERIFY_OUTPUT(run.status != 0 && !run.output().contains("dpkg left work unfinished"), run.output());
    QCOMPARE(package_state(name + "-t"), QString("1.0 installed"));
    QCOMPARE(read_text("/var/lib/" + name + "/runs"), QString("run\n"));
    QCOMPARE(zesandbox::command("dpkg", { "--audit" }), QByteArray());

    // Nothing of it stands in the way of the next, unrelated patch.
    const QString next = build_patch(name + "-next", { deb(name + "-u 1.0") });
    QVERIFY(!next.isEmpty());
    const zesandbox::Run again = install(next);
    ZE_VERIFY_OUTPUT(again.status == 0, again.output());
}

void TestZePilexDpkgOrderSandbox::runsTheTriggersOfInstalledPackagesOnce()
{
    // Nothing of the patch depends on what activates the watcher's trigger: dpkg leaves it to
    // the run at the end, which processes it once.
    QCOMPARE(dpkg_install({ watcher("zo7-t 1.0", "interest /usr/share/zo7\n", "zo7") }), QString());
    const QString root = build_patch("watched", { deb("zo7-a 1.0", { { "usr/share/zo7/a", "a\n" } }),
                                                  deb("zo7-b 1.0", { { "usr/share/zo7/b", "b\n" } }) });
    QVERIFY(!root.isEmpty());
    const zesandbox::Run run = install(root);
    ZE_VERIFY_OUTPUT(run.status == 0, run.output());
    QCOMPARE(package_state("zo7-t"), QString("1.0 installed"));
    QCOMPARE(read_text("/var/lib/zo7/runs"), QString("run\n"));
    QCOMPARE(zesandbox::command("dpkg", { "--audit" }), QByteArray());
}

void TestZePilexDpkgOrderSandbox::configuresAWatcherAfterWhatActivatesItsTrigger_data()
{
    // The control members of the package that activates the watcher's trigger when it is
    // configured, and whether it pre-depends on a third package, which takes a configure run
    // of its own first; nothing relates it to the watcher otherwise.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("pre_depends");
    const QByteArray postinst = "#!/bin/sh\n[ \"$1\" = configure ] && dpkg-trigger --no-await %1-trigger\nexit 0\n";
    QTest::newRow("by its triggers file") << "zo10" << "triggers" << QByteArray("activate-noawait zo10-trigger\n") << false;
    QTest::newRow("from its postinst") << "zo11" << "postinst" << QByteArray(postinst).replace("%1", "zo11") << false;
    QTest::newRow("from its postinst, after a configure run for its pre-dependency")
        << "zo13" << "postinst" << QByteArray(postinst).replace("%1", "zo13") << true;
}

void TestZePilexDpkgOrderSandbox::configuresAWatcherAfterWhatActivatesItsTrigger()
{
    // Both new: configured after the other, the watcher's postinst does the trigger's work and
    // its handler never runs.
    QFETCH(QString, name);
    QFETCH(QString, member);
    QFETCH(QByteArray, content);
    QFETCH(bool, pre_depends);
    const QString runs = QStringLiteral("/var/lib/%1/runs").arg(name);
    QStringList debs{ watcher(name + "-a 1.0", ("interest " + name + "-trigger\n").toUtf8(), name),
                      deb(name + "-b 1.0" + (pre_depends ? "; Pre-Depends: " + name + "-p" : QString()), {}, { { member, content } }) };
    if (pre_depends)
        debs << deb(name + "-p 1.0");
    const QString root = build_patch(name, debs);
    QVERIFY(!root.isEmpty());
    const zesandbox::Run run = install(root);
    ZE_VERIFY_OUTPUT(run.status == 0, run.output());
    QCOMPARE(package_state(name + "-a"), QString("1.0 installed"));
    ZE_VERIFY_OUTPUT(!QFileInfo::exists(runs), run.output());
}

void TestZePilexDpkgOrderSandbox::refusesPendingTriggersNamingTheWayOut()
{
    QCOMPARE(dpkg_install({ watcher("zo8-t 1.0", "interest zo8-trigger\n", "zo8") }), QString());
    int status = -1;
    zesandbox::command("dpkg-trigger", { "--no-await", "zo8-trigger" }, &status);
    QCOMPARE(status, 0);
    QCOMPARE(package_state("zo8-t"), QString("1.0 triggers-pending"));

    const QString root = build_patch("pending", { deb("zo8-u 1.0") });
    QVERIFY(!root.isEmpty());
    const zesandbox::AuditedState before;
    const zesandbox::Run run = install(root);
    ZE_VERIFY_OUTPUT(run.status != 0 && run.output().contains("zo8-t (triggers-pending)") && run.output().contains("dpkg --configure -a")
                         && !run.output().contains("Invalid Package"),
                     run.output());
    QCOMPARE(before.changes(), QString());

    // The way out the message names works.
    zesandbox::command("dpkg", { "--configure", "-a" }, &status);
    QCOMPARE(status, 0);
    const zesandbox::Run again = install(root);
    ZE_VERIFY_OUTPUT(again.status == 0, again.output());
}

QTEST_GUILESS_MAIN(TestZePilexDpkgOrderSandbox)
#include "tst_zepilexdpkgorder_sandbox.moc"
