#include "zepackagestore.h"

#include "deb822multiarch.h"
#include "zedefine.h"
#include "zetask.h"
#include "zetaskprocess.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <functional>

namespace zemo {

namespace {

const QLatin1String kSame("same");

// The file dpkg-deb builds of the instance in the directory: named after the package, its
// version without epoch and its architecture (any, for one the definitions have no name for).
QFileInfo package_file(const QString &directory, const ZePackageData &instance)
{
    const int epoch = instance.version.indexOf(QLatin1Char(':'));
    const QString architecture = ZeDefine::instance()->arch_type_name(instance.arch);
    const QString pattern = QStringLiteral("%1_%2_%3.deb")
                                .arg(instance.name, instance.version.mid(epoch + 1),
                                     architecture.isEmpty() ? QStringLiteral("*") : architecture);
    const QFileInfoList found = QDir(directory).entryInfoList({ pattern }, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    return found.isEmpty() ? QFileInfo() : found.first();
}

}

ZePackageStore::Contents ZePackageStore::plan(const QList<ZePackageData> &installed, const QList<ZePackageData> &incoming,
                                              const QList<ZePackageData> &removed)
{
    QMap<QString, ZePackageData> replaced;
    QMap<QString, ZePackageData> added;
    const auto first_installed = [&installed](const std::function<bool(const ZePackageData &)> &test) {
        const auto found = std::find_if(installed.cbegin(), installed.cend(),
                                        [&](const ZePackageData &package) { return package.valid && test(package); });
        return found == installed.cend() ? nullptr : &*found;
    };
    for (const ZePackageData &package : incoming) {
        if (!package.valid)
            continue;
        // dpkg upgrades the instance of the package's own architecture. Without one, the package
        // is an instance the system lacks: the restore purges it. An instance of another
        // architecture it may take the place of is kept too; only one that is not Multi-Arch:
        // same is certain to go, and the package then takes its place rather than adding one.
        const ZePackageData *own = first_installed([&](const ZePackageData &other) {
            return other.name == package.name && other.arch == package.arch;
        });
        const ZePackageData *taken = own ? own : first_installed([&](const ZePackageData &other) {
            return Deb822MultiArch::takes_place_of(package, other);
        });
        if (taken)
            replaced.insert(store_name(*taken), *taken);
        if (!own && (!taken || taken->multi_arch == kSame))
            added.insert(store_name(package), package);
        // dpkg hands the files it replaces to the new package, which a restore purges with them,
        // and removes the old package once none is left.
        for (const ZePackageData &other : installed) {
            if (other.valid && Deb822MultiArch::replaces(package, other))
                replaced.insert(store_name(other), other);
        }
    }
    for (const ZePackageData &package : removed)
        replaced.insert(store_name(package), package);
    return { replaced.values(), added.values() };
}

QString ZePackageStore::store_name(const ZePackageData &instance)
{
    return Deb822MultiArch::instance_name(instance);
}

bool ZePackageStore::names_instance(const QString &stored, const QString &instance)
{
    return stored == instance || (!stored.contains(QLatin1Char(':')) && instance.section(QLatin1Char(':'), 0, 0) == stored);
}

QStringList ZePackageStore::lacking(ZeTask *task, const QString &directory, const QList<ZePackageData> &promised)
{
    QStringList lacking;
    ZeTaskProcess dpkg(task);
    dpkg.set_log_output(false);
    for (const ZePackageData &instance : promised) {
        const QFileInfo file = package_file(directory, instance);
        // dpkg reads the whole archive to list its contents: a file cut short is no package.
        const bool whole = file.isFile() && !file.isSymLink() && !task->is_interruption_requested()
                           && dpkg.run(ZeDefine::instance()->dpkg_program(),
                                       { QStringLiteral("--contents"), QStringLiteral("--"), file.absoluteFilePath() },
                                       ZeTaskProcess::english_environment())
                                  == 0;
        if (!whole)
            lacking << store_name(instance);
    }
    return lacking;
}

}
