// RemoteID.csv as the roster load and the resume read it: the course's
// registrations. Every registration read must write back and read again as
// it was, and the lookups by remote and by student must find it.
#include "FuzzCourse.h"
#include "RegistrationChecks.h"

#include "store/Registrations.h"

using namespace quibbo;
using namespace quibbo::fuzz;

int quibbo::fuzz::TestOneInput(const std::uint8_t* data, std::size_t size)
{
    ClearCourse();
    PutCourseFile("SessionData/RemoteID.csv", AsText(data, size));
    CourseStore& c = FreshStore();
    Registrations& reg = c.store.registrations;
    reg.ReadRemoteIDFile(reg.RemoteIDFile);
    for (const RegistrationEntry& e : reg.Permanent()) {
        // A remote stays with the first student the file names for it.
        ExpectSame("lookup of remote " + e.RemoteID, e.Student, reg.StudentForRemote(e.RemoteID));
        ExpectSame("lookup of remote " + e.RemoteID + " is no loan", false, reg.LookupFromSession);
        reg.RemoteForStudent(e.Student);
    }
    ExpectRegistrationsReadBack("registrations read, written and read again", reg, c.store.log, c.messages);
    return 0;
}
