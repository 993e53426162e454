#ifndef ZEPLATFORMADAPTOR_H
#define ZEPLATFORMADAPTOR_H

#include <QObject>
#include <QScopedPointer>

namespace zemo {

class ZePlatformAdaptorPrivate;

// The runtime's place for what one operating system platform does differently. This program
// runs on one platform only, so the class has no operations yet; it is known to the meta-type
// system by name, for the programs that share the runtime.
class ZePlatformAdaptor : public QObject
{
    Q_OBJECT

public:
    explicit ZePlatformAdaptor(QObject *parent = nullptr);
    ~ZePlatformAdaptor() override;

private:
    QScopedPointer<ZePlatformAdaptorPrivate> d;
};

}

#endif
