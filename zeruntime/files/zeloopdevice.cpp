#include "zeloopdevice.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zemo {

namespace {

const char *const control_path = "/dev/loop-control";
const QByteArray device_prefix = QByteArrayLiteral("/dev/loop");
// Another program may bind the device it was told is free first: the next free one is tried.
constexpr int attempts = 8;

}

ZeLoopDevice::~ZeLoopDevice()
{
    if (m_device >= 0)
        ::close(m_device);
}

int ZeLoopDevice::attach(int file)
{
    const int control = ::open(control_path, O_RDWR | O_CLOEXEC);
    if (control < 0)
        return errno;
    int failure = EBUSY;
    for (int attempt = 0; attempt < attempts && failure == EBUSY; ++attempt) {
        const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
        if (number < 0) {
            failure = errno;
            break;
        }
        const QByteArray path = device_prefix + QByteArray::number(number);
        const int device = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (device < 0) {
            failure = errno;
            break;
        }
        // Read-only, whatever the file was opened for; cleared by the kernel on the last close,
        // so that neither a failed mount nor an unmount leaves it bound.
        loop_config config {};
        config.fd = __u32(file);
        config.info.lo_flags = LO_FLAGS_READ_ONLY | LO_FLAGS_AUTOCLEAR;
        if (::ioctl(device, LOOP_CONFIGURE, &config) == 0) {
            m_device = device;
            m_path = QFile::decodeName(path);
            failure = 0;
        } else {
            failure = errno;
            ::close(device);
        }
    }
    ::close(control);
    return failure;
}

QString ZeLoopDevice::path() const
{
    return m_path;
}

}
