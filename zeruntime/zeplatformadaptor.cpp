#include "zeplatformadaptor.h"

namespace zemo {

class ZePlatformAdaptorPrivate
{
};

ZePlatformAdaptor::ZePlatformAdaptor(QObject *parent)
    : QObject(parent)
    , d(new ZePlatformAdaptorPrivate)
{
}

ZePlatformAdaptor::~ZePlatformAdaptor() = default;

}
