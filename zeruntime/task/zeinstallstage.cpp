#include "zeinstallstage.h"

#include <QSet>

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

bool pre_depends_on(const ZePackageData &package, const QSet<QString> &names)
{
    for (const QList<ZeLimitData> &group : package.depends_pre) {
        for (const ZeLimitData &term : group) {
            if (names.contains(bare_name(term.package_name)))
                return true;
        }
    }
    return false;
}

bool by_file_name(const ZePackageData &left, const ZePackageData &right)
{
    return left.filename < right.filename;
}

}

QList<ZeInstallStage> ZeInstallStage::split(const ZeInstallQueue &queue)
{
    QList<ZeInstallStage> stages;
    ZeInstallStage stage;
    QSet<QString> stage_names;
    const auto close_stage = [&] {
        if (!stage.items.isEmpty())
            stages << stage;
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
