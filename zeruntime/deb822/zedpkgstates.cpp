#include "zedpkgstates.h"

#include "deb822database.h"
#include "deb822installer.h"
#include "deb822multiarch.h"
#include "zedefine.h"
#include "zepackagestore.h"
#include "zetaskprocess.h"
#include "zeutility.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zemo {

namespace {

const QString reinstall_flag = QStringLiteral("reinstreq");

// dpkg's status words in the user's language, in the order of Deb822::State.
const char *const status_words[] = {
    QT_TRANSLATE_NOOP("zemo::ZeDpkgStates", "not-installed"),
    QT_TRANSLATE_NOOP("zemo::ZeDpkgStates", "config-files"),
    QT_TRANSLATE_NOOP("zemo::ZeDpkgStates", "half-installed"),
    QT_TRANSLATE_NOOP("zemo::ZeDpkgStates", "unpacked"),
    QT_TRANSLATE_NOOP("zemo::ZeDpkgStates", "half-configured"),
    QT_TRANSLATE_NOOP("zemo::ZeDpkgStates", "triggers-awaited"),
    QT_TRANSLATE_NOOP("zemo::ZeDpkgStates", "triggers-pending"),
    QT_TRANSLATE_NOOP("zemo::ZeDpkgStates", "installed"),
};

// The name dpkg-query's ${binary:Package} shows: qualified with the architecture for a
// Multi-Arch: same instance and for one of an architecture other than the native one and "all".
QString shown_name(const Deb822Entry &entry)
{
    if (entry.architecture.isEmpty())
        return entry.name;
    const bool qualified = entry.multi_arch_same
                           || (entry.architecture != QLatin1String("all") && entry.architecture != Deb822::native_architecture());
    return qualified ? entry.name + QLatin1Char(':') + entry.architecture : entry.name;
}

// The store name of an instance an earlier record keeps by the name dpkg showed.
QString store_name_of(const QString &name, const QString &architecture)
{
    return name.contains(QLatin1Char(':')) ? name : Deb822MultiArch::instance_name(name, architecture);
}

}

Deb822::Presence ZeDpkgStates::State::presence() const
{
    return Deb822::presence(status, error_flag);
}

bool ZeDpkgStates::State::needs_archive() const
{
    return error_flag == reinstall_flag || status == QLatin1String("half-installed");
}

bool ZeDpkgStates::State::is_like(const State &other) const
{
    const Deb822::Presence presence = this->presence();
    if (presence != other.presence())
        return false;
    if (presence == Deb822::Presence::Absent)
        return true;
    // Debian's order, not the text: "1.0" is the same version as "0:1.0".
    return Deb822Installer::compare_version(version, other.version) == 0 && architecture == other.architecture
           && status == other.status && error_flag == other.error_flag;
}

bool ZeDpkgStates::read(QString *error)
{
    return read_database(QFileInfo(ZeDefine::instance()->dpkg_status_path()).path(), error);
}

bool ZeDpkgStates::read_database(const QString &directory, QString *error)
{
    m_states.clear();
    // Triggers activated outside a dpkg run wait in triggers/Unincorp until dpkg takes them
    // in; dpkg-query shows the packages they make pending, which the files alone do not say.
    if (QFileInfo(directory + QStringLiteral("/triggers/Unincorp")).size() > 0)
        return read_with_dpkg_query(directory, error);
    QList<Deb822Entry> entries;
    if (!Deb822Database::read(directory + QStringLiteral("/status"), &entries, error))
        return false;
    for (const Deb822Entry &entry : qAsConst(entries))
        m_states.insert(Deb822MultiArch::instance_name(entry.name, entry.architecture),
                        { entry.version, entry.architecture, entry.status, entry.error_flag, shown_name(entry), entry.want,
                          QString::fromUtf8(entry.value("Config-Version")) });
    return true;
}

bool ZeDpkgStates::read_with_dpkg_query(const QString &directory, QString *error)
{
    ZeTaskProcess query(nullptr);
    query.set_log_output(false);
    const int status = query.run(ZeDefine::instance()->dpkg_query_program(),
                                 { QStringLiteral("--admindir=") + directory, QStringLiteral("-W"),
                                   QStringLiteral("-f=${Package}\t${binary:Package}\t${Version}\t${Architecture}\t${db:Status-Status}\t"
                                                  "${db:Status-Eflag}\t${db:Status-Want}\t${Config-Version}\n") },
                                 ZeTaskProcess::english_environment());
    if (status != 0) {
        // A dpkg-query that could not start says nothing itself: the start's failure tells why.
        const QString told = QString::fromUtf8(query.standard_error()).trimmed();
        if (error)
            *error = told.isEmpty() ? query.error_text() : told;
        return false;
    }
    for (const QString &line : QString::fromUtf8(query.standard_output()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() == 8)
            m_states.insert(Deb822MultiArch::instance_name(fields.at(0), fields.at(3)),
                            { fields.at(2), fields.at(3), fields.at(4), fields.at(5), fields.at(1), fields.at(6), fields.at(7) });
    }
    return true;
}

const ZeDpkgStates::State *ZeDpkgStates::find(const QString &name) const
{
    const auto found = m_states.constFind(name_of(name));
    return found == m_states.cend() ? nullptr : &found.value();
}

QString ZeDpkgStates::name_of(const QString &name) const
{
    if (m_states.contains(name))
        return name;
    for (auto it = m_states.cbegin(); it != m_states.cend(); ++it) {
        if (ZePackageStore::names_instance(name, it.key()))
            return it.key();
    }
    return name;
}

QString ZeDpkgStates::shown(const QString &name) const
{
    const State *state = find(name);
    return state && !state->shown.isEmpty() ? state->shown : name;
}

QJsonObject ZeDpkgStates::to_json() const
{
    QJsonObject object;
    for (auto it = m_states.cbegin(); it != m_states.cend(); ++it) {
        if (it->presence() != Deb822::Presence::Absent)
            object.insert(it.key(),
                          QStringList{it->version, it->architecture, it->status, it->error_flag, it->shown}.join(QLatin1Char(' ')));
    }
    return object;
}

ZeDpkgStates ZeDpkgStates::from_json(const QJsonObject &object)
{
    ZeDpkgStates states;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QStringList fields = it.value().toString().split(QLatin1Char(' '));
        // Names end up in the words a way out gives the administrator to run.
        if ((fields.size() == 4 || fields.size() == 5) && Deb822::is_instance_name(it.key())
            && Deb822::is_instance_name(fields.value(4, it.key())))
            states.insert(store_name_of(it.key(), fields.at(1)),
                          {fields.at(0), fields.at(1), fields.at(2), fields.at(3), fields.value(4, it.key()), QString()});
    }
    return states;
}

bool ZeDpkgStates::save(const QString &path, QString *error) const
{
    if (write_file_atomically(path, QJsonDocument(to_json()).toJson(QJsonDocument::Compact)))
        return true;
    *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

bool ZeDpkgStates::load(const QString &path, QString *error)
{
    m_states.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    // The file lies on the backup medium beside the packages it speaks of, and is as much to be
    // trusted as they are: only its size is bounded, as dpkg's own database bounds it.
    constexpr qint64 size_limit = 64 * 1024 * 1024;
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(size_limit), &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("%1: %2").arg(path, parsed.error != QJsonParseError::NoError ? parsed.errorString()
                                                                                            : QStringLiteral("not a record of dpkg's states"));
        return false;
    }
    *this = from_json(document.object());
    return true;
}

QString ZeDpkgStates::status_text(const QString &status)
{
    Deb822::State state;
    return Deb822::read_state(status, &state) ? tr(status_words[int(state)]) : status;
}

QString ZeDpkgStates::state_text(const State &state, bool with_architecture)
{
    if (state.presence() == Deb822::Presence::Absent)
        return tr("not installed");
    QString text = status_text(state.status) + QLatin1Char(' ') + state.version;
    if (with_architecture)
        text += QLatin1Char(' ') + state.architecture;
    return text;
}

}
