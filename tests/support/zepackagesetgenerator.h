#ifndef ZEPACKAGESETGENERATOR_H
#define ZEPACKAGESETGENERATOR_H

#include <QList>
#include <QString>
#include <QStringList>

#include <random>

// Small package sets made up from a seed, for comparing an installation with apt's over cases
// nobody wrote by hand: 3 to 10 packages over 1 to 4 sources, Depends with every operator and
// alternatives, Pre-Depends, Provides (with and without a version), Conflicts and Breaks,
// upgrades of installed packages, packages of the system the set relies on, debconf questions
// with and without the administrator's answer, and now and then a relation nothing can meet.
// Besides, each a choice of the seed (knobs(), for counting what a run covered): Breaks and
// Conflicts on versions installed before that the set upgrades or drops, tied to the breaking
// package through a Pre-Depends chain and dependants of the pre-depending package; Pre-Depends
// on provided names; file and explicit triggers whose handlers are in the set or installed
// outside it (each handler run appends a line to /var/lib/zg-triggers/NAME); a maintainer
// script or trigger handler that fails (it leaves /var/lib/zg-fail/NAME); conffiles the
// administrator changed (admin_conffiles()). From a second share of the seed's numbers, so that
// every set above stays as it was: a Multi-Arch: same pair for the native and a foreign
// architecture (i386), now and then with one instance upgraded alone; relations on "pkg:any" and
// "pkg:i386"; packages dpkg's status holds as not installed or with only their configuration
// files left; virtual names an upgraded package stops providing; renames (Conflicts, Replaces
// and Provides of an installed package); a package moving to another source; versions written
// with an epoch 0. From a third share, the shapes real updates take: an installed package
// depending on "pkg:any" of a Multi-Arch: allowed package the set upgrades; an installed i386
// package depending on a Multi-Arch: foreign one the set upgrades; an i386 instance added beside
// the installed native one; a package of architecture all depending on "pkg:any" of an i386
// allowed one; a renamed package marked Protected; a control dpkg refuses to install; a
// Multi-Arch: same pair the set upgrades that the installation's way back then restores (the
// set then comes as a patch with a backup, or as a legacy module); an i386 package while dpkg
// has no i386 architecture. From a fourth share, whether the set is one to take back: it then
// comes as a patch with a backup (unless a knob chose a legacy module), whose installation is
// taken back or rolled back at a failing script, and leaves out the Breaks chains and the shapes
// dpkg always refuses.
//
//     ZePackageSetGenerator set(seed);
//     set.write_debs(directory);        // old/*.deb, system/*.deb, new/*.deb
//     set.describe();                   // the set as control lines, for a failure message
//
// Every preinst fails unless each pre-dependency is configured (at the version asked for), every
// postinst unless each of its dependencies is configured (or, inside a dependency circle, at
// least unpacked), and the postinst writes the answer to its question into /etc/NAME.conf, so an
// order dpkg had to force shows up as a failed installation.
class ZePackageSetGenerator
{
public:
    struct Package
    {
        QString name;
        QString source;
        QString version;
        QString old_version; // installed before the set arrives; empty when new to the system
        QStringList depends;  // one or-group a line, in Debian's syntax
        QStringList pre_depends;
        QStringList conflicts;
        QStringList breaks;
        QStringList provides;
        bool question = false;     // asks NAME/answer (a string, default "stock")
        bool admin_answer = false; // the administrator answered it before: "admin-choice"
        QStringList triggers;      // lines of the triggers control file (interests, activations)
        QStringList trigger_files; // files it ships where file triggers watch
        QStringList trigger_calls; // dpkg-trigger arguments its postinst runs when configured
        bool conffile = false;     // ships /etc/zg-conf/NAME.cfg, in its installed version too
        bool conffile_changes = false; // the set's version brings another content
        bool admin_conffile = false;   // the administrator changed it before the set arrives
        enum class Failure { None, Preinst, Postinst, Trigger } failure = Failure::None;
        QString architecture = QStringLiteral("all");
        QString multi_arch; // "same", "foreign", "allowed"; empty for none
        QStringList replaces;
        bool is_protected = false; // Protected: yes
        // What the installed version provides and conflicts with, and its source when the set's
        // version moved to another one.
        QStringList old_provides;
        QStringList old_conflicts;
        QString old_source;
        // A package of the system that dpkg's status holds without it being there: a first
        // installation dpkg took back, or a removed package selected for installation again.
        enum class Leftover { None, NotInstalled, ConfigFiles } leftover = Leftover::None;

        // The name dpkg-query takes the instance by.
        QString instance() const;
    };

    explicit ZePackageSetGenerator(quint32 seed);

    quint32 seed() const { return m_seed; }
    const QList<Package> &packages() const { return m_packages; }
    // Installed before, not in the set: what the set may rely on or conflict with.
    const QList<Package> &system_packages() const { return m_system; }

    // Writes old/ (the installed versions), system/, new/ (the set), and the leftovers in
    // leftover/not-installed/ and leftover/config-files/ below directory.
    bool write_debs(const QString &directory, QString *error) const;
    // debconf-set-selections lines: the administrator's answers given before the set arrives,
    // and the set's own answers to the questions nobody answered yet (a legacy module carries
    // none: its front end answers each question with the default, and marks it seen).
    QString admin_selections() const;
    QString open_question_selections() const;
    // The conffiles the administrator changed, one path a line.
    QString admin_conffiles() const;
    // How the set arrives when its installation is to be taken back again: as a patch whose way
    // back is the backup of the packages it changes, or as a legacy module.
    enum class Restore { None, Backup, Legacy };
    Restore restore() const { return m_restore; }
    // Whether dpkg knows the foreign architecture before the set arrives.
    bool foreign_architecture_added() const { return m_foreign_architecture_added; }
    // What the seed chose beyond the plain set, one name a knob.
    const QStringList &knobs() const { return m_knobs; }
    // The package whose script fails on purpose; empty when none does.
    QString failing_package() const;
    // The answer the set's patch carries for a package's question.
    static QString patch_answer(const QString &package);
    static QString question_name(const QString &package);
    // The names of every package of the set and of the system, for queries.
    QStringList all_names() const;
    // The installed packages a package of the set conflicts with and replaces by name: dpkg
    // removes them while it unpacks that package, and apt may remove them beforehand.
    QStringList renamed() const;
    QString describe() const;

private:
    QString pick_version_term(const Package &target, bool satisfiable);
    QString pick_alternative(int self);
    void generate();
    void add_breaks_chain();
    void add_provided_pre_dependency();
    void add_triggers();
    void add_failure();
    void add_conffile();
    void generate_instances();
    void add_multi_arch_pair();
    void add_architecture_relations();
    void add_absent_entries();
    void add_dropped_virtual_name();
    void add_source_move();
    void add_rename();
    void add_epoch_zero();
    void generate_shapes();
    void add_any_dependant();
    void add_foreign_dependant();
    void add_instance_beside();
    void add_all_on_foreign_any();
    void add_protected_rename();
    void add_refused_control();
    void add_restored_pair();
    void add_foreign_without_architecture();
    // A package of the set of architecture "all" and no Multi-Arch, other than the one given,
    // at random; -1 when there is none.
    int plain_package(int other_than = -1);
    // Such a package that was installed before, made one when it was not.
    int upgraded_package();
    void knob(const QString &name);
    int roll(int low, int high);
    // A package's index, at random, other than those taken.
    int package_other_than(QList<int> taken);
    bool chance(int percent);
    // Whether the other package can meet the owner's term, by its name (real) or a name it
    // provides, with dpkg's rules for architectures as far as the sets use them.
    bool can_meet(const Package &owner, const QString &term, const Package &other, bool *real) const;
    // The postinst's checks: each or-group of a package as the real packages that can meet it,
    // by the names dpkg-query takes; empty for a group the package meets itself.
    QList<QStringList> candidate_groups(const Package &package) const;
    bool in_circle(const QString &from, const QString &to) const;
    QString pre_dependency_test(const Package &owner, const QString &group) const;
    QByteArray preinst(const Package &package) const;
    QByteArray postinst(const Package &package) const;

    quint32 m_seed;
    std::mt19937 m_random;
    // The numbers of the knobs added later, apart from those of the sets before them.
    std::mt19937 m_more;
    std::mt19937 m_shapes;
    std::mt19937 m_way_back;
    // Half the sets are to be taken back: those no knob takes back come as a patch with a
    // backup all the same.
    bool m_taken_back = false;
    std::mt19937 *m_engine = &m_random;
    QList<Package> m_packages;
    QList<Package> m_system;
    QStringList m_knobs;
    Restore m_restore = Restore::None;
    bool m_foreign_architecture_added = true;
};

#endif // ZEPACKAGESETGENERATOR_H
