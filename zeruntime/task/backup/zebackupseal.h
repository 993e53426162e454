#ifndef ZEBACKUPSEAL_H
#define ZEBACKUPSEAL_H

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace zemo {

// What root keeps of every backup it makes, outside the backup and in a directory only root
// may write: the digests that tell a restore that the backup is the one root wrote, whatever
// became of its medium meanwhile. A snapshot tree is known by the digest of its record and of
// everything else it holds (each entry's content, owner, mode, links and extended attributes),
// its package store apart, so that the store may join the tree later; an image by the digest
// of the whole file. A backup root keeps no seal of was made by an earlier version.
//
//     const ZeBackupSeal seals;
//     seals.seal_tree(tree);                          // once the backup is complete
//     if (seals.check_tree(tree) != ZeBackupSeal::Check::Matches) ... refuse
class ZeBackupSeal
{
public:
    enum class Check
    {
        Unsealed,      // no seal: a backup of an earlier version
        Matches,       // the backup is as root wrote it
        RecordMissing, // the backup's record is gone, which it had
        Changed,       // the backup is not as root wrote it
        Unreadable,    // the seal or the backup cannot be read whole
    };

    // Over the definitions' directory, or another one (the tests').
    explicit ZeBackupSeal(const QString &directory = QString());

    // Seals the snapshot tree as it is now, in place of an earlier seal of it; on the disk
    // when it returns.
    bool seal_tree(const QString &tree) const;
    // Lets the sealed tree take, at its root, the package store that is complete at staging,
    // and then the record given, besides staying as it is: the tree changes in steps (the
    // store's move, the record's rewrite), each of which stays sealed. seal_tree() then keeps
    // the last one alone.
    bool admit_store(const QString &tree, const QString &staging, const QByteArray &record) const;
    // Seals the image file, open as file, under its path.
    bool seal_image(int file, const QString &image) const;
    Check check_tree(const QString &tree) const;
    Check check_image(int file, const QString &image) const;
    // Forgets the backup, once it is gone; true also when there was no seal of it.
    bool remove(const QString &backup) const;

private:
    QString seal_path(const QString &backup) const;
    bool store(const QString &backup, const QByteArray &text) const;
    // The seal of the backup; empty when there is none (found false) or it cannot be trusted.
    QJsonObject read(const QString &backup, bool &found) const;

    QString m_directory;
};

}

#endif // ZEBACKUPSEAL_H
