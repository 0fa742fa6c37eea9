#pragma once
// The base station on the USB bus, through hidapi's hidraw back end.
#include "platform/BaseTransport.h"

#include <string>

struct hid_device_;

namespace quibbo {

class HidBaseTransport final : public BaseTransport {
public:
    HidBaseTransport();
    ~HidBaseTransport() override;
    HidBaseTransport(const HidBaseTransport&) = delete;
    HidBaseTransport& operator=(const HidBaseTransport&) = delete;

    bool Open() override;
    void Close() override;
    bool IsPresent() override;
    bool Write(const BaseReport& report) override;
    int Read(BaseReport& report) override;

private:
    hid_device_* device_ = nullptr;
    std::string path_;     // the hidraw node, which goes away with the device
    bool failed_ = false;  // a read or write found the device gone
};

} // namespace quibbo
