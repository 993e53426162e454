#ifndef ZESMALLTEMPORARYDIRECTORY_H
#define ZESMALLTEMPORARYDIRECTORY_H

#include <QByteArray>
#include <QString>

// A temporary directory with little room, for tests in the throwaway root: a tmpfs of the size
// (as mount's "size=" takes it) mounted at the path, root's and sticky as /tmp is, and TMPDIR for
// this process and the programs it starts for as long as the object lives.
//
//     ZeSmallTemporaryDirectory temp(m_dir.filePath("small-tmp"), "2m");
//     QVERIFY(temp.is_mounted());
class ZeSmallTemporaryDirectory
{
public:
    ZeSmallTemporaryDirectory(const QString &path, const QString &size);
    ~ZeSmallTemporaryDirectory();

    bool is_mounted() const { return m_mounted; }
    QString path() const { return m_path; }
    // What root may still write there.
    qint64 free_bytes() const;

private:
    QString m_path;
    QByteArray m_saved;
    bool m_mounted = false;
};

#endif // ZESMALLTEMPORARYDIRECTORY_H
