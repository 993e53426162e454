#ifndef DEB822FEATURE_H
#define DEB822FEATURE_H

#include <QObject>

namespace zemo {

struct ZePackageData;

// Tags a package record with what kind of software it is (kernel, library, desktop, a package
// of the OS maker ...) from its name, version, section and file list. One tagger per process:
// Deb822Feature::instance()->detect_features(package) once the record's fields are filled.
class Deb822Feature : public QObject
{
    Q_OBJECT

public:
    static Deb822Feature *instance();

    // Replaces the package's tags; safe to call from several threads at once.
    void detect_features(ZePackageData &package) const;

    ~Deb822Feature() override;

private:
    Deb822Feature();
};

}

#endif
