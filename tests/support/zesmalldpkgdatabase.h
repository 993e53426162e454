#ifndef ZESMALLDPKGDATABASE_H
#define ZESMALLDPKGDATABASE_H

#include <QString>

// dpkg's database on a small file system of its own for as long as the object lives, for tests
// in the throwaway root: a test fills it (fill_command, as shell text) at the moment a dpkg run
// is to find no room. When the object goes, the database is put back where it was with all
// that dpkg changed meanwhile, the filling left out.
//
//     ZeSmallDpkgDatabase database(m_work.path());
//     QCOMPARE(database.set_up(), QString());
//     write_fake_tool(tools, "dpkg", QString(ZeSmallDpkgDatabase::fill_command) + "\nexec /usr/bin/dpkg \"$@\"");
class ZeSmallDpkgDatabase
{
public:
    static constexpr const char *directory = "/var/lib/dpkg";
    static constexpr const char *fill_command = "cat /dev/zero > /var/lib/dpkg/zefill 2>/dev/null || true";

    explicit ZeSmallDpkgDatabase(const QString &work_directory);
    ~ZeSmallDpkgDatabase();

    // Empty when the database lies on the small file system, else what went wrong.
    QString set_up();

private:
    QString m_copy;
    bool m_mounted = false;  // the small file system, at m_copy
    bool m_moved = false;    // the database on it
};

#endif // ZESMALLDPKGDATABASE_H
