#ifndef ZELOOPDEVICE_H
#define ZELOOPDEVICE_H

#include <QString>

namespace zemo {

// A read-only loop device over a file held open, so that an image is mounted as the very file
// object that was checked: the device reads that file whatever becomes of its name meanwhile.
// It lets itself go once its last holder does: this object, then the mount made on it.
//
//     ZeLoopDevice device;
//     if (device.attach(file.handle()) == 0)
//         run mount with device.path();
//     // gone out of scope: free again unless something is mounted on it
class ZeLoopDevice
{
public:
    ZeLoopDevice() = default;
    ~ZeLoopDevice();
    ZeLoopDevice(const ZeLoopDevice &) = delete;
    ZeLoopDevice &operator=(const ZeLoopDevice &) = delete;

    // Binds a free loop device to the open file; 0, or the errno of the failure.
    int attach(int file);
    // The device's node, as "/dev/loop3"; empty until attached.
    QString path() const;

private:
    int m_device = -1;
    QString m_path;
};

}

#endif // ZELOOPDEVICE_H
