#include "zetask_testmatches.h"

#include "zedefine.h"
#include "zepatch.h"
#include "task/zetask_makeanchor.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zemo {

namespace {

// The match file comes from the patch and is read as root: a FIFO, a device or a huge
// file must not hang or exhaust the check. Version and id files are a few lines long.
constexpr qint64 match_file_size_limit = 1024 * 1024;

// A rule's wildcard pattern as a regular expression: "*" any run of characters, "?" any one
// character, "[...]" a character set ("[^...]" its complement); every other character,
// the backslash included, stands for itself.
QString wildcard_expression(const QString &pattern)
{
    QString expression;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('*')) {
            expression += QLatin1String(".*");
        } else if (c == QLatin1Char('?')) {
            expression += QLatin1Char('.');
        } else if (c == QLatin1Char('[')) {
            int end = i + 1;
            if (end < pattern.size() && pattern.at(end) == QLatin1Char('^'))
                ++end;
            // A "]" first in the set is a member, not its end.
            if (end < pattern.size() && pattern.at(end) == QLatin1Char(']'))
                ++end;
            end = pattern.indexOf(QLatin1Char(']'), end);
            if (end < 0) {
                expression += QRegularExpression::escape(c);
                continue;
            }
            QString set = pattern.mid(i + 1, end - i - 1);
            const bool negated = set.startsWith(QLatin1Char('^'));
            if (negated)
                set.remove(0, 1);
            set.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
            set.replace(QLatin1Char('['), QLatin1String("\\["));
            set.replace(QLatin1Char(']'), QLatin1String("\\]"));
            expression += QLatin1Char('[') + (negated ? QLatin1String("^") : QLatin1String("")) + set + QLatin1Char(']');
            i = end;
        } else {
            expression += QRegularExpression::escape(c);
        }
    }
    return expression;
}

// Whether a subject satisfies the rule's pattern and match kind.
class RuleMatcher
{
public:
    explicit RuleMatcher(const ZeOsMatchData &rule)
        : type(rule.match_type)
    {
        QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
        if (rule.case_insensitive)
            options |= QRegularExpression::CaseInsensitiveOption;
        const QString expression = wildcard_expression(rule.match);
        whole = QRegularExpression(QLatin1String("\\A(?:") + expression + QLatin1String(")\\z"), options);
        part = QRegularExpression(expression, options);
    }

    bool operator()(const QString &subject) const
    {
        switch (type) {
        case ZeMetaType::OMT_EqualTo:
            return whole.match(subject).hasMatch();
        case ZeMetaType::OMT_NotEqualTo:
            return whole.isValid() && !whole.match(subject).hasMatch();
        case ZeMetaType::OMT_Contains:
            return part.match(subject).hasMatch();
        case ZeMetaType::OMT_NotContains:
            return part.isValid() && !part.match(subject).hasMatch();
        }
        return false;
    }

private:
    ZeMetaType::OsMatchType type;
    QRegularExpression whole;
    QRegularExpression part;
};

// The lines of the match file, or false when it is not a readable regular file within
// the size limit. O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type
// is judged on the opened descriptor, so a path swapped after a check cannot slip through.
bool read_match_file(const QString &path, QStringList &lines)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > match_file_size_limit) {
        ::close(fd);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    // The file may grow after fstat: read no more than the limit, and refuse what exceeds it.
    const QByteArray content = file.read(match_file_size_limit + 1);
    if (content.size() > match_file_size_limit)
        return false;
    QTextStream stream(content);
    stream.setCodec("UTF-8");
    while (!stream.atEnd())
        lines << stream.readLine();
    return true;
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
        QStringList lines;
        if (!read_match_file(rule.match_file, lines))
            return false;
        for (const QString &line : qAsConst(lines)) {
            if (satisfies(line))
                return true;
        }
        return false;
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
