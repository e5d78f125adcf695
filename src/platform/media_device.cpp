#include "platform/media_device.h"

namespace tonmarra {

namespace {
class SilentDevice final : public MediaDevice {
public:
    void setFileName(MediaKind, const QString&) override {}
    void setWait(MediaKind, bool) override {}
    bool command(MediaKind, const QString&) override { return false; }
};
SilentDevice silent;
MediaDevice* current = &silent;
} // namespace

MediaDevice& mediaDevice() { return *current; }
void setMediaDevice(MediaDevice* device) { current = device ? device : &silent; }

} // namespace tonmarra
