#include "zetask_testmatches.h"

#include "model/zepatch.h"
#include "zedefine.h"
#include "zetask_makeanchor.h"
#include "zewildcard.h"

#include <QFile>
#include <QTextStream>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zemo {

namespace {

// Whether a subject satisfies the rule's pattern and match kind. The backslash of a rule is
// an ordinary character.
class RuleMatcher
{
public:
    explicit RuleMatcher(const ZeOsMatchData &rule)
        : type(rule.match_type)
        , pattern(rule.match, ZeWildcard::BackslashLiteral, rule.case_insensitive ? Qt::CaseInsensitive : Qt::CaseSensitive)
    {
    }

    bool operator()(const QString &subject) const
    {
        switch (type) {
        case ZeMetaType::OMT_EqualTo:
            return pattern.matches(subject);
        case ZeMetaType::OMT_NotEqualTo:
            return pattern.is_valid() && !pattern.matches(subject);
        case ZeMetaType::OMT_Contains:
            return pattern.occurs_in(subject);
        case ZeMetaType::OMT_NotContains:
            return pattern.is_valid() && !pattern.occurs_in(subject);
        }
        return false;
    }

private:
    ZeMetaType::OsMatchType type;
    ZeWildcard pattern;
};

// Whether some line of the match file satisfies the matcher. The path comes from the patch and
// is read as root: it is first opened with O_PATH, which reads nothing and opens no device
// (opening some device nodes arms a watchdog or rewinds a tape) and waits for no FIFO writer;
// only a regular file behind it is then opened for reading, through that very descriptor, so
// that a path swapped meanwhile cannot slip through. The file is read line by line, whatever
// its size (the dpkg status file runs to megabytes).
bool file_has_line(const QString &path, const std::function<bool(const QString &)> &satisfies)
{
    const int place = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
    if (place < 0)
        return false;
    struct stat info;
    const bool regular = ::fstat(place, &info) == 0 && S_ISREG(info.st_mode);
    const int fd = regular ? ::open(QByteArray("/proc/self/fd/" + QByteArray::number(place)).constData(),
                                    O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                           : -1;
    ::close(place);
    if (fd < 0)
        return false;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QString line;
    while (stream.readLineInto(&line)) {
        if (satisfies(line))
            return true;
    }
    return false;
}

} // namespace

class ZeTask_TestMatchesPrivate
{
public:
    QSharedPointer<ZePatch> patch;
    bool passed = false;
};

ZeTask_TestMatches::ZeTask_TestMatches(QSharedPointer<ZePatch> patch, QObject *parent)
    : ZeTask(QStringLiteral("TestMatches"), parent)
    , d(new ZeTask_TestMatchesPrivate)
{
    d->patch = patch;
}

ZeTask_TestMatches::~ZeTask_TestMatches() = default;

bool ZeTask_TestMatches::passed() const
{
    return d->passed;
}

bool ZeTask_TestMatches::rule_holds(const ZeOsMatchData &rule, const ZeAnchorData &anchor)
{
    if (rule.os_type != ZeMetaType::OST_Any && rule.os_type != anchor.ostype)
        return false;

    const RuleMatcher satisfies(rule);
    switch (rule.id_type) {
    case ZeMetaType::OIT_DistId:
        return satisfies(anchor.distid);
    case ZeMetaType::OIT_BuildId:
        return satisfies(anchor.buildid);
    case ZeMetaType::OIT_CustomId: {
        if (rule.match_file.trimmed().isEmpty())
            return false;
        return file_has_line(rule.match_file, satisfies);
    }
    }
    return false;
}

void ZeTask_TestMatches::run()
{
    log(ZeMetaType::Info, tr("Initializing match verification task..."));
    d->passed = false;

    if (!d->patch) {
        finish(-1, tr("Patch metadata is missing or corrupted."),
               tr("Patch metadata is missing or corrupted. Please try to re-run the installation program and if the "
                  "problem persists, contact a technician."));
        return;
    }
    if (finish_if_interrupted())
        return;

    log(ZeMetaType::Info, tr("Reading system environment anchor data..."));
    ZeAnchorData anchor;
    {
        QScopedPointer<ZeTask_MakeAnchor> snapshot(new ZeTask_MakeAnchor);
        if (run_child_task(snapshot.data(), false) != 0) {
            finish(-2, tr("Unable to Acquire System Information: ") + snapshot->message(), snapshot->suggestion());
            return;
        }
        anchor = snapshot->anchor_data();
    }
    if (finish_if_interrupted())
        return;

    log(ZeMetaType::Info, tr("Reading matching rules..."));
    const ZeOsMatchSet rules = d->patch->os_match();
    if (rules.isEmpty()) {
        d->passed = true;
        log(ZeMetaType::Info, tr("No matching rules found, verification not required."));
        finish(0, QString(), QString());
        return;
    }

    if (finish_if_interrupted())
        return;
    log(ZeMetaType::Info, tr("Starting verification of matching rules..."));
    for (const ZeOsMatchData &rule : rules) {
        if (finish_if_interrupted())
            return;
        if (rule_holds(rule, anchor)) {
            d->passed = true;
            break;
        }
    }

    log(ZeMetaType::Info,
        tr("Verification complete, the current system environment %1 the match.")
            .arg(d->passed ? tr("passed") : tr("did not pass")));
    finish(0, QString(), QString());
}

} // namespace zemo
