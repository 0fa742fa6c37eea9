#include "platform/HidBaseTransport.h"

#include "platform/BaseDevice.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <sys/stat.h>

namespace quibbo {

HidBaseTransport::HidBaseTransport() { hid_init(); }

HidBaseTransport::~HidBaseTransport()
{
    Close();
    hid_exit();
}

bool HidBaseTransport::Open()
{
    Close();
    hid_device_info* list = hid_enumerate(kBaseVendorId, kBaseProductId);
    // The first interface with the pair wins, in the system's order.
    for (hid_device_info* d = list; d && !device_; d = d->next) {
        if (!d->path)
            continue;
        device_ = hid_open_path(d->path);
        if (device_)
            path_ = d->path;
    }
    hid_free_enumeration(list);
    failed_ = false;
    if (device_)
        hid_set_nonblocking(device_, 1);
    return device_ != nullptr;
}

void HidBaseTransport::Close()
{
    if (device_)
        hid_close(device_);
    device_ = nullptr;
    path_.clear();
    failed_ = false;
}

bool HidBaseTransport::IsPresent()
{
    if (!device_ || failed_)
        return false;
    // The hidraw node disappears when the base is unplugged or resets.
    struct stat st {};
    return ::stat(path_.c_str(), &st) == 0;
}

bool HidBaseTransport::Write(const BaseReport& report)
{
    if (!device_)
        return false;
    const int n = hid_write(device_, report.data(), report.size());
    if (n < 0) {
        failed_ = true;
        return false;
    }
    return n == static_cast<int>(report.size());
}

int HidBaseTransport::Read(BaseReport& report)
{
    if (!device_)
        return -1;
    // The base numbers no reports, so hidraw hands over the 64 payload bytes
    // without the report ID.
    unsigned char payload[kBaseReportSize - 1];
    const int n = hid_read_timeout(device_, payload, sizeof payload, 0);
    if (n < 0) {
        failed_ = true;
        return -1;
    }
    if (n == 0)
        return 0;
    report.fill(0);
    std::copy_n(payload, std::min(n, kBaseReportSize - 1), report.begin() + 1);
    return n == kBaseReportSize - 1 ? kBaseReportSize : 0;
}

} // namespace quibbo
