#include "base/BaseSystem.h"

#include "platform/BaseTransport.h"
#include "store/Text.h"

namespace quibbo {

BaseSystem::BaseSystem(Session& s)
    : session(s), store(s.store), bar(s.bar), clock(s.clock), messages(s.messages), link(*this), votes(*this),
      tick(*this)
{
}

void BaseSystem::InstallTransport(std::unique_ptr<BaseTransport> t)
{
    owned_ = std::move(t);
    transport_ = owned_.get();
}

void BaseSystem::UseTransport(BaseTransport* t)
{
    owned_.reset();
    transport_ = t;
}

void BaseSystem::LoadLogUSBLevel()
{
    trace.LogUSBLevel = static_cast<std::int16_t>(ToInt16Or(store.params.GetParameter("LogUSBLevel", "1"), 1));
}

bool BaseSystem::OpenUsbTrace() { return trace.Open(store.SessionDataFolder() / "usbdat.log"); }

} // namespace quibbo
