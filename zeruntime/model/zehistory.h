#ifndef ZEHISTORY_H
#define ZEHISTORY_H

#include "zehistoryunitdata.h"

#include <QByteArrayList>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QString>

#include <functional>

namespace zemo {

class ZeHistoryPrivate;
class ZeTask;

// The installed-patch history of the computer, kept in a text file shared with the system's
// older patcher. The object holds the file's record texts, re-reads them when the file changes,
// and rewrites the whole file atomically when a record is committed or removed. units() and
// installed_patches() answer from memory; call update() first for the file's present content.
// commit() and remove() may be called from any thread.
class ZeHistory : public QObject
{
    Q_OBJECT

public:
    // The process-wide history over the definitions' history file.
    static ZeHistory *instance();
    // The record of a rollback by the finished restore task: the installation's record turned
    // into a restore, which takes the patch off the installed ones.
    static ZeHistoryUnitData rollback_record(const ZeHistoryUnitData &installed, const ZeTask &task);

    // A history over another file (the process-wide one uses the definitions' path).
    explicit ZeHistory(const QString &path, QObject *parent = nullptr);
    ~ZeHistory() override;

    QString path() const;
    // False when the file exists but was not read whole as a history at the last update():
    // unreadable, or damaged (NUL bytes, no record in it). What the records do not name may
    // then be named by records lost: nothing may be deleted for want of a record.
    bool is_intact() const;
    ZeHistoryMimeData units() const;
    // For each security-fix patch, its latest installation record, unless a later restore
    // record of the same patch (same uuid or md5sum) followed it.
    ZeHistoryMimeData installed_patches() const;
    // The record of installed_patches() whose uuid is the given text; false when there is none.
    bool find_installed_patch(const QString &uuid, ZeHistoryUnitData &unit) const;
    // Every installation by this program, of any patch and format, that no later rollback
    // record took back (a rollback names its installation by the uuid and the installation's
    // time), in file order.
    ZeHistoryMimeData standing_installations() const;
    // (system error text, message) of the last write that failed.
    QPair<QString, QString> last_error() const;

signals:
    void history_changed();

public slots:
    void update();
    // Both re-read the file, change it and write it back whole; false when it could not be
    // written, and then the file keeps its old content and last_error() says why.
    bool commit(const zemo::ZeHistoryUnitData &unit);
    // Records the rollback by the finished restore task of an installation interrupted before
    // the history held it (installation is the record it would have written), so that the patch
    // reads as rolled back, as after the rollback of a finished one. An earlier installation of
    // the patch that still stands was left in place by that rollback and stays the installed
    // one: nothing is recorded then. False when the record could not be written.
    bool commit_interrupted_rollback(const zemo::ZeHistoryUnitData &installation, const zemo::ZeTask &task);
    // Removes every record of the same installation (or restore) as the unit, judged by the
    // patch and its times, not by the other texts. False, with last_error() saying so, also when
    // no record matched.
    bool remove(const zemo::ZeHistoryUnitData &unit);

private:
    bool rewrite(const std::function<bool(QByteArrayList &)> &change);
    bool write_file(const QByteArrayList &records);
    void take_back(const QByteArrayList &before);
    bool fail(int error);
    void watch();

    QSharedPointer<ZeHistoryPrivate> d;
};

}

#endif
