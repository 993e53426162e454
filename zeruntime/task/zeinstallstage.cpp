#include "zeinstallstage.h"

#include <QHash>
#include <QSet>
#include <QVector>

#include <algorithm>

namespace zemo {

namespace {

// "name:any" and "name" name the same package for the question which package is meant.
QString bare_name(const QString &name)
{
    return name.section(QLatin1Char(':'), 0, 0);
}

// The names a package answers to: its own and the ones it provides.
QSet<QString> names_of(const ZePackageData &package)
{
    QSet<QString> names{package.name};
    for (const QList<ZeLimitData> &group : package.provides) {
        for (const ZeLimitData &term : group)
            names.insert(bare_name(term.package_name));
    }
    return names;
}

QSet<QString> names_of(const QList<ZePackageData> &packages)
{
    QSet<QString> names;
    for (const ZePackageData &package : packages)
        names += names_of(package);
    return names;
}

bool names_any(std::initializer_list<const ZeRelationList *> lists, const QSet<QString> &names)
{
    for (const ZeRelationList *list : lists) {
        for (const QList<ZeLimitData> &group : *list) {
            for (const ZeLimitData &term : group) {
                if (names.contains(bare_name(term.package_name)))
                    return true;
            }
        }
    }
    return false;
}

bool pre_depends_on(const ZePackageData &package, const QSet<QString> &names)
{
    return names_any({ &package.depends_pre }, names);
}

// Whatever dpkg needs unpacked or configured before this package can be: its dependencies,
// and the packages it conflicts with or breaks, whose new version must replace the old first.
bool needs_any(const ZePackageData &package, const QSet<QString> &names)
{
    return names_any({ &package.depends, &package.depends_pre, &package.depends_conflicts, &package.depends_breaks }, names);
}

bool by_file_name(const ZePackageData &left, const ZePackageData &right)
{
    return left.filename < right.filename;
}

// Moves every ready package that needs a waiting one, directly or through others, to the
// waiting ones.
void hold_back_dependents(QList<ZePackageData> &ready, QList<ZePackageData> &waiting)
{
    QSet<QString> held = names_of(waiting);
    for (bool moved = true; moved;) {
        moved = false;
        for (int i = 0; i < ready.size(); ++i) {
            if (!needs_any(ready.at(i), held))
                continue;
            held += names_of(ready.at(i));
            waiting << ready.takeAt(i--);
            moved = true;
        }
    }
    std::sort(waiting.begin(), waiting.end(), by_file_name);
}

// The stage's items in their order, but each package that another conflicts with or breaks
// ahead of that one; a circle of such relations keeps its order.
void order_for_unpack(ZeInstallStage &stage)
{
    const int count = stage.items.size();
    QHash<QString, QList<int>> items_named;
    for (int i = 0; i < count; ++i)
        items_named[stage.items.at(i).second.name] << i;
    QVector<QSet<int>> first(count);
    bool reordered = false;
    for (int i = 0; i < count; ++i) {
        const ZePackageData &package = stage.items.at(i).second;
        for (const ZeRelationList *list : { &package.depends_conflicts, &package.depends_breaks }) {
            for (const QList<ZeLimitData> &group : *list) {
                for (const ZeLimitData &term : group) {
                    const QString name = bare_name(term.package_name);
                    if (name == package.name)
                        continue;
                    for (int other : items_named.value(name)) {
                        first[i].insert(other);
                        reordered = true;
                    }
                }
            }
        }
    }
    if (!reordered)
        return;

    QList<QPair<QString, ZePackageData>> ordered;
    QVector<bool> placed(count, false);
    const auto ready = [&](int i) {
        return !placed.at(i) && std::all_of(first.at(i).cbegin(), first.at(i).cend(), [&](int other) { return placed.at(other); });
    };
    while (ordered.size() < count) {
        int next = -1;
        for (int i = 0; i < count && next < 0; ++i) {
            if (ready(i))
                next = i;
        }
        for (int i = 0; i < count && next < 0; ++i) {
            if (!placed.at(i))
                next = i;
        }
        placed[next] = true;
        ordered << stage.items.at(next);
    }
    stage.items = ordered;
}

}

QList<ZeInstallStage> ZeInstallStage::split(const ZeInstallQueue &queue)
{
    QList<ZeInstallStage> stages;
    ZeInstallStage stage;
    QSet<QString> stage_names;
    const auto close_stage = [&] {
        if (!stage.items.isEmpty()) {
            order_for_unpack(stage);
            stages << stage;
        }
        stage = ZeInstallStage();
        stage_names.clear();
    };

    for (const ZeInstallQueueEntry &entry : queue) {
        QList<ZePackageData> pending = entry.second.values();
        std::sort(pending.begin(), pending.end(), by_file_name);
        while (!pending.isEmpty()) {
            // A package waits while it pre-depends on the stage so far or on another package
            // of its entry that has not been placed yet.
            QList<ZePackageData> ready;
            QList<ZePackageData> waiting;
            for (int i = 0; i < pending.size(); ++i) {
                QSet<QString> unconfigured = stage_names;
                for (int j = 0; j < pending.size(); ++j) {
                    if (j != i)
                        unconfigured += names_of(pending.at(j));
                }
                (pre_depends_on(pending.at(i), unconfigured) ? waiting : ready) << pending.at(i);
            }
            if (!waiting.isEmpty())
                hold_back_dependents(ready, waiting);
            if (ready.isEmpty() && !stage.items.isEmpty()) {
                close_stage();
                continue;
            }
            if (ready.isEmpty())
                std::swap(ready, waiting);
            for (const ZePackageData &package : qAsConst(ready)) {
                stage.items << qMakePair(entry.first, package);
                stage_names += names_of(package);
            }
            pending = waiting;
            if (!pending.isEmpty())
                close_stage();
        }
    }
    close_stage();
    return stages;
}

}
