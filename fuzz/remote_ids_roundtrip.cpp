// RemoteID.csv written from registrations made as roll call and the manual
// registration window make them (remote IDs of any 24-bit remote, as the
// base reports them or as typed; students as the registration takes them),
// with remotes unregistered and lent in between: a new run reads every
// registration back as written.
#include "EntryChecks.h"
#include "FuzzCourse.h"
#include "RegistrationChecks.h"

#include "store/RemoteId.h"
#include "store/Registrations.h"
#include "store/Text.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace quibbo;
using namespace quibbo::fuzz;

namespace {

// An ID text as roll call makes it, or as typed into the manual window
// (any case, leading zeros, blanks around; the window trims and strips the
// zeros and takes only a valid ID).
std::string RemoteIdText(FuzzedDataProvider& in)
{
    std::string id = FormatRemoteID(in.ConsumeIntegralInRange(1, kMaxRemoteNumber));
    if (in.ConsumeBool()) {
        for (char& ch : id)
            if (ch >= 'A' && ch <= 'F' && in.ConsumeBool())
                ch = static_cast<char>(ch - 'A' + 'a');
        id = std::string(in.ConsumeIntegralInRange(0, 2), '0') + id;
        id = Trim(id);
        StripLeadingZeros(id);
    }
    return IsValidRemoteID(id) ? id : FormatRemoteID(1);
}

} // namespace

int quibbo::fuzz::TestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    ClearCourse();
    CourseStore& c = FreshStore();
    Registrations& reg = c.store.registrations;
    std::vector<std::string> ids;
    const int steps = in.ConsumeIntegralInRange(0, 60);
    for (int i = 0; i < steps; ++i) {
        switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0:
            if (!ids.empty())
                reg.UnregisterRemote(ids[in.ConsumeIntegralInRange<size_t>(0, ids.size() - 1)]);
            break;
        case 1: {
            const std::string student = in.ConsumeRandomLengthString(24);
            if (StudentTextAccepted(student))
                reg.RegisterRemoteForSession(RemoteIdText(in), student);
            break;
        }
        default: {
            const std::string id = RemoteIdText(in);
            const std::string student = in.ConsumeRandomLengthString(24);
            if (StudentTextAccepted(student) && reg.RegisterRemote(id, student))
                ids.push_back(id);
            break;
        }
        }
    }
    c.messages.shown.clear();
    ExpectRegistrationsReadBack("registrations written and read in a new run", reg, c.store.log, c.messages);
    return 0;
}
