#ifndef ZEINSTALLJOURNAL_H
#define ZEINSTALLJOURNAL_H

#include "model/zehistoryunitdata.h"
#include "deb822/zedpkgstates.h"

#include <QList>
#include <QString>

namespace zemo {

// The installations that began to change the system and have not finished: what a rollback
// needs once the installer was killed (the history record it would have written, where its
// backup lies and whether that backup is complete), one entry per installation in a directory
// only root may write, each entry replaced atomically. An installation writes its entry before
// its backup starts and removes it once its history record is written or its rollback is done;
// an entry whose installer no longer runs is an interrupted installation, which the console's
// restore and the window's overview roll back. A rollback marks the entry rolled back before it
// deletes the backup, so that a rollback cut short is finished, never restored from again.
//
//     ZeInstallJournal journal;                    // the definitions' directory
//     for (const ZeInstallJournal::Entry &entry : journal.interrupted())
//         if (entry.has_way_back()) ... restore from entry.backup, then journal.remove(entry.id);
class ZeInstallJournal
{
public:
    enum class Stage
    {
        BackingUp, // the backup is being made: the system is not changed yet
        BackedUp,  // the backup is complete: a restore from it takes the system back
        RolledBack, // the system is restored: the backup is being deleted and is no way back
    };

    struct Entry
    {
        // The installation task's uuid as text.
        QString id;
        Stage stage = Stage::BackingUp;
        // What a rollback restores from: a snapshot tree or an image.
        QString backup;
        // A restore found the backup unusable (gone, damaged, not root's): the installation no
        // longer stands in the way of installing the patch again, and its backup is kept.
        bool refused = false;
        // The record the installation writes into the history when it finishes.
        ZeHistoryUnitData record;
        // dpkg's states before the installation's first change: a rollback's ending is measured
        // against them. Empty in an entry written without them.
        ZeDpkgStates packages_before;
        // The installer's process, stamped by write(): its number, when it started and in
        // which boot.
        qint64 pid = 0;
        quint64 start_time = 0;
        QString boot_id;

        // The installer that wrote the entry still runs.
        bool installer_runs() const;
        bool has_way_back() const { return stage == Stage::BackedUp && !backup.isEmpty(); }
        // What is gone with the installation: its backup and, for a tree in the installation's
        // own directory, the image it packed from that tree beside the directory.
        QStringList backups() const;
    };

    // Over the definitions' directory, or another one (the tests').
    explicit ZeInstallJournal(const QString &directory = QString());

    QString directory() const { return m_directory; }
    // Stamps the entry with this process and writes it in place of an earlier one of its id,
    // on the disk when it returns. False when the directory is not root's own or the entry
    // cannot be written.
    bool write(Entry entry) const;
    // True also when there was no such entry; gone from the disk when it returns.
    bool remove(const QString &id) const;
    // The entries in the order their installations started. Only what root wrote counts: a
    // directory or entry that someone else may have written is passed over.
    QList<Entry> entries() const;
    // The entry of that id; false when there is none that counts.
    bool find(const QString &id, Entry &entry) const;
    // The entries whose installer no longer runs.
    QList<Entry> interrupted() const;
    // The interrupted entries with a complete backup, less those of a patch that the records
    // (the history's installed patches) show installed by that installation or a later one.
    QList<Entry> restorable(const ZeHistoryMimeData &installed) const;
    // Marks the entry as one whose backup a restore refused, leaving the rest as it was.
    bool mark_refused(Entry entry) const;

private:
    QString entry_path(const QString &id) const;
    bool store(const Entry &entry) const;

    QString m_directory;
};

}

#endif // ZEINSTALLJOURNAL_H
