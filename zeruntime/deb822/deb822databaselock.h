#ifndef DEB822DATABASELOCK_H
#define DEB822DATABASELOCK_H

#include <QString>

namespace zemo {

// dpkg's locks on its database, taken as apt takes them (the front end's first, then dpkg's
// own) and held while the object lives: no dpkg or apt run changes the database meanwhile, and
// none sees it half written. Taking them never waits: when another process holds one, the
// caller waits for the locks to be free (wait_for_dpkg_unlock) and tries again.
//
//     const Deb822DatabaseLock lock;
//     if (lock.is_held()) ... write dpkg's database ...
//     else if (!lock.is_busy()) ... lock.error_text() ...
class Deb822DatabaseLock
{
public:
    Deb822DatabaseLock();
    ~Deb822DatabaseLock();
    Deb822DatabaseLock(const Deb822DatabaseLock &) = delete;
    Deb822DatabaseLock &operator=(const Deb822DatabaseLock &) = delete;

    bool is_held() const;
    // Not held because another process holds a lock.
    bool is_busy() const;
    // Why it is not held otherwise: the lock file and the system's words.
    QString error_text() const;

private:
    int lock_file(const QString &path);

    int m_frontend = -1;
    int m_database = -1;
    bool m_busy = false;
    QString m_error;
};

}

#endif // DEB822DATABASELOCK_H
