#include "deb822feature.h"

#include "model/zepackagedata.h"
#include "zewildcard.h"

#include <QHash>
#include <QVector>


namespace zemo {

namespace {

using Tag = ZeMetaType::Deb822FeatureTag;

struct PatternRow
{
    const char16_t *pattern;
    QVector<Tag> tags;
};

// dravi is the OS brand word, dr its short prefix, wexo the maker's desktop environment.
const PatternRow PackageNameFeatureTable[] = {
    {u"lib*", {ZeMetaType::DFT_Runtime}},
    {u"lib*-dbg", {ZeMetaType::DFT_RuntimeWithDebug}},
    {u"lib*-dbgsym", {ZeMetaType::DFT_RuntimeWithDebug}},
    {u"lib*-dev", {ZeMetaType::DFT_DevelopmentLibrary}},
    {u"gcc*", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {u"g++*", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {u"cpp-*", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {u"cpp", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {u"qml-*", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {u"qt*-qmake*", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {u"python*-*", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {u"openjdk-*", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {u"*jdk*", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {u"*sdk*", {ZeMetaType::DFT_DesktopEnvironmant}},
    {u"qdoc-*", {ZeMetaType::DFT_DevelopmentDocument}},
    {u"*-doc", {ZeMetaType::DFT_DevelopmentDocument}},
    {u"*dravi*", {ZeMetaType::DFT_DevelopedByDravi}},
    {u"libdrsdk*", {ZeMetaType::DFT_DevelopedByDravi}},
    {u"dravi-*", {ZeMetaType::DFT_DevelopedByDravi}},
    {u"*wexo*", {ZeMetaType::DFT_DevelopedByDravi, ZeMetaType::DFT_DesktopEnvironmant}},
    {u"*kwin*", {ZeMetaType::DFT_DevelopedByDravi, ZeMetaType::DFT_DesktopEnvironmant, ZeMetaType::DFT_Graphics}},
    {u"x11-*", {ZeMetaType::DFT_DesktopEnvironmant, ZeMetaType::DFT_Graphics}},
    {u"*-x11-*", {ZeMetaType::DFT_DesktopEnvironmant, ZeMetaType::DFT_Graphics}},
    {u"kde-*", {ZeMetaType::DFT_DesktopEnvironmant}},
    {u"*-kde-*", {ZeMetaType::DFT_DesktopEnvironmant}},
    {u"gnome-*", {ZeMetaType::DFT_DesktopEnvironmant}},
    {u"*daemon*", {ZeMetaType::DFT_Daemon}},
    {u"linux-*", {ZeMetaType::DFT_Kernel}},
    {u"libdrm-*", {ZeMetaType::DFT_Kernel}},
    {u"*tool", {ZeMetaType::DFT_Tool}},
    {u"*tools*", {ZeMetaType::DFT_Tool}},
    {u"*util", {ZeMetaType::DFT_Tool}},
    {u"*utils", {ZeMetaType::DFT_Tool}},
    {u"net*", {ZeMetaType::DFT_Network}},
    {u"*network*", {ZeMetaType::DFT_Network}},
};

// The brand word, the maker's distribution word in package versions, and two edition words.
const PatternRow VersionSuffixFeatureTable[] = {
    {u"*dravi*", {ZeMetaType::DFT_MaintainedByDravi}},
    {u"*tirn*", {ZeMetaType::DFT_MaintainedByDravi}},
    {u"*zemo*", {ZeMetaType::DFT_MaintainedByDravi}},
    {u"*zaredaver*", {ZeMetaType::DFT_MaintainedByDravi}},
};

const QHash<QString, QVector<Tag>> SectionFeatureTable = {
    {"multimedia", {ZeMetaType::DFT_Media}},
    {"metapackages", {ZeMetaType::DFT_SystemEnvironmant}},
    {"security", {ZeMetaType::DFT_Security}},
    {"graphics", {ZeMetaType::DFT_Graphics}},
    {"utils", {ZeMetaType::DFT_Tool}},
    {"audio", {ZeMetaType::DFT_Media}},
    {"video", {ZeMetaType::DFT_Media}},
    {"fonts", {ZeMetaType::DFT_DesktopEnvironmant}},
    {"x11", {ZeMetaType::DFT_Graphics}},
    {"dev", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {"devel", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {"admin", {ZeMetaType::DFT_SystemEnvironmant}},
    {"shells", {ZeMetaType::DFT_SystemEnvironmant}},
    {"libs", {ZeMetaType::DFT_Runtime}},
    {"libdevel", {ZeMetaType::DFT_DevelopmentLibrary, ZeMetaType::DFT_Runtime}},
    {"perl", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {"interpreters", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {"localization", {ZeMetaType::DFT_SystemEnvironmant}},
    {"base", {ZeMetaType::DFT_SystemEnvironmant}},
    {"games", {ZeMetaType::DFT_Game, ZeMetaType::DFT_Application}},
    {"net", {ZeMetaType::DFT_Network}},
    {"comm", {ZeMetaType::DFT_Network}},
    {"database", {ZeMetaType::DFT_Database}},
    {"debug", {ZeMetaType::DFT_RuntimeWithDebug}},
    {"doc", {ZeMetaType::DFT_DevelopmentDocument}},
    {"editors", {ZeMetaType::DFT_Office, ZeMetaType::DFT_Application}},
    {"gnome", {ZeMetaType::DFT_DesktopEnvironmant}},
    {"gnu-r", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {"gnustep", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {"httpd", {ZeMetaType::DFT_Network}},
    {"introspection", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {"java", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {"javascript", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {"kde", {ZeMetaType::DFT_DesktopEnvironmant}},
    {"kernel", {ZeMetaType::DFT_Kernel}},
    {"lisp", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {"mail", {ZeMetaType::DFT_Mail}},
    {"math", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {"news", {ZeMetaType::DFT_Network}},
    {"ocaml", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {"oldlibs", {ZeMetaType::DFT_Runtime}},
    {"otherosfs", {ZeMetaType::DFT_Tool}},
    {"php", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {"python", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {"ruby", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {"rust", {ZeMetaType::DFT_DevelopmentEnvironmant}},
    {"sound", {ZeMetaType::DFT_Media}},
    {"tasks", {ZeMetaType::DFT_SystemEnvironmant}},
    {"tex", {ZeMetaType::DFT_Office}},
    {"text", {ZeMetaType::DFT_Office}},
    {"vcs", {ZeMetaType::DFT_Tool}},
    {"web", {ZeMetaType::DFT_Network, ZeMetaType::DFT_Tool}},
    {"xfce", {ZeMetaType::DFT_DesktopEnvironmant}},
};

struct MatchingRow
{
    ZeWildcard pattern;
    const QVector<Tag> *tags;
};

// The patterns are read once, before the first package is tagged, and only read afterwards.
template<std::size_t N>
QVector<MatchingRow> matching_rows(const PatternRow (&table)[N])
{
    QVector<MatchingRow> rows;
    for (const PatternRow &row : table)
        rows.append({ZeWildcard(QString::fromUtf16(row.pattern), ZeWildcard::BackslashEscapes), &row.tags});
    return rows;
}

void add_matching_rows(const QVector<MatchingRow> &rows, const QString &text, QSet<Tag> &tags)
{
    for (const MatchingRow &row : rows) {
        if (row.pattern.matches(text)) {
            for (Tag tag : *row.tags)
                tags.insert(tag);
        }
    }
}

}

Deb822Feature::Deb822Feature() = default;

Deb822Feature::~Deb822Feature() = default;

Deb822Feature *Deb822Feature::instance()
{
    static Deb822Feature tagger;
    return &tagger;
}

void Deb822Feature::detect_features(ZePackageData &package) const
{
    QSet<Tag> tags;
    static const QVector<MatchingRow> nameRows = matching_rows(PackageNameFeatureTable);
    static const QVector<MatchingRow> versionRows = matching_rows(VersionSuffixFeatureTable);
    add_matching_rows(nameRows, package.name.toLower(), tags);
    add_matching_rows(versionRows, package.version.toLower(), tags);

    QString section = package.section;
    if (section.contains(QLatin1Char('/'))) {
        const QStringList fields = section.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        section = fields.size() > 1 ? fields.at(1) : QString();
    }
    const auto sectionTags = SectionFeatureTable.constFind(section);
    if (sectionTags != SectionFeatureTable.constEnd()) {
        for (Tag tag : *sectionTags)
            tags.insert(tag);
    }

    for (const QString &file : qAsConst(package.filelist)) {
        if (file.endsWith(QLatin1String(".desktop"))) {
            tags.insert(ZeMetaType::DFT_Application);
            break;
        }
    }
    package.tags = tags;
}

}
