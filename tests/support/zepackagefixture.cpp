#include "zepackagefixture.h"

#include "deb822/deb822.h"
#include "task/authoring/zeproject.h"
#include "zedefine.h"

#include <algorithm>

#include <QCryptographicHash>

namespace zefixture {

namespace {

struct Spec
{
    bool valid = true;
    QString name;
    QString version;
    QList<QPair<QString, QString>> fields;
};

Spec parse(const QString &text)
{
    Spec spec;
    QStringList parts = text.split(QLatin1Char(';'));
    QString head = parts.takeFirst().trimmed();
    if (head.startsWith(QLatin1Char('!'))) {
        spec.valid = false;
        head.remove(0, 1);
    }
    const QStringList words = head.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    spec.name = words.value(0);
    spec.version = words.value(1);
    for (const QString &part : parts) {
        const int colon = part.indexOf(QLatin1Char(':'));
        spec.fields << qMakePair(part.left(colon).trimmed(), part.mid(colon + 1).trimmed());
    }
    return spec;
}

}

zemo::ZePackageData package_record(const QString &text)
{
    const Spec spec = parse(text);
    zemo::ZePackageData package;
    package.valid = spec.valid;
    package.name = spec.name;
    package.source = spec.name;
    package.version = spec.version;
    QString architecture = QStringLiteral("all");
    for (const auto &field : spec.fields) {
        if (field.first.toLower() == QLatin1String("architecture"))
            architecture = field.second;
    }
    package.arch = zemo::ZeDefine::instance()->arch_type_from_string(architecture);
    package.filename = QStringLiteral("%1_%2_%3.deb").arg(spec.name, spec.version, architecture);
    package.md5sum = QString::fromLatin1(
        QCryptographicHash::hash(package.filename.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
    for (const auto &field : spec.fields) {
        const QString key = field.first.toLower();
        if (key == QLatin1String("multi-arch"))
            package.multi_arch = field.second.toLower();
        else if (key == QLatin1String("essential"))
            package.essential = field.second == QLatin1String("yes");
        else if (key == QLatin1String("source"))
            package.source = field.second;
        else if (key == QLatin1String("force"))
            package.force_installation = field.second == QLatin1String("yes");
        else if (key == QLatin1String("depends"))
            package.depends = zemo::Deb822::parse_depends(field.second);
        else if (key == QLatin1String("pre-depends"))
            package.depends_pre = zemo::Deb822::parse_depends(field.second);
        else if (key == QLatin1String("conflicts"))
            package.depends_conflicts = zemo::Deb822::parse_depends(field.second);
        else if (key == QLatin1String("breaks"))
            package.depends_breaks = zemo::Deb822::parse_depends(field.second);
        else if (key == QLatin1String("replaces"))
            package.depends_replaces = zemo::Deb822::parse_depends(field.second);
        else if (key == QLatin1String("provides"))
            package.provides = zemo::Deb822::parse_depends(field.second);
    }
    return package;
}

QList<zemo::ZePackageData> package_records(const QStringList &specs)
{
    QList<zemo::ZePackageData> packages;
    for (const QString &spec : specs)
        packages << package_record(spec);
    return packages;
}

QString status_stanza(const QString &text)
{
    const Spec spec = parse(text);
    QStringList lines;
    // An invalid record without a version is what dpkg keeps of a package whose first
    // installation it took back: selected, not installed.
    if (!spec.valid && spec.version.isEmpty())
        return QStringLiteral("Package: %1\nStatus: install ok not-installed\nArchitecture: all\n\n").arg(spec.name);
    lines << QStringLiteral("Package: ") + spec.name
          << QStringLiteral("Status: install ok ") + (spec.valid ? QStringLiteral("installed") : QStringLiteral("half-configured"))
          << QStringLiteral("Maintainer: Tests <tests@example.org>")
          << QStringLiteral("Version: ") + spec.version;
    if (!std::any_of(spec.fields.cbegin(), spec.fields.cend(),
                     [](const QPair<QString, QString> &field) { return field.first.toLower() == QLatin1String("architecture"); }))
        lines << QStringLiteral("Architecture: all");
    for (const auto &field : spec.fields) {
        if (field.first.toLower() != QLatin1String("force"))
            lines << field.first + QStringLiteral(": ") + field.second;
    }
    lines << QStringLiteral("Description: fixture package");
    return lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
}

QSharedPointer<zemo::ZeProject> project_with(const QStringList &specs)
{
    QSharedPointer<zemo::ZeProject> project(new zemo::ZeProject);
    for (const zemo::ZePackageData &package : package_records(specs))
        project->update_package(package);
    return project;
}

}
