// web_voting_config.ini in the program's folder, as the sign-up keeps the
// instructor's account there: over a file that the installer, an editor or
// an earlier run left (sections, keys, comments, lines of any kind and any
// line ends), the account stored reads back as typed (trimmed), every other
// key reads as before (the service's address among them), the file stays
// private, and storing the same account again changes no byte.
#include "FuzzCourse.h"
#include "IniChecks.h"

#include "store/Files.h"
#include "store/Text.h"
#include "web/Base64.h"
#include "web/ServiceRequests.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <fstream>
#include <sys/stat.h>

using namespace quibbo;
using namespace quibbo::fuzz;

namespace {

// The stored text of an account field as the program reads it back.
std::string ReadBack(const std::string& stored) { return Base64Decode(stored); }

// The reader takes a stored "NULL" (any case) for no value: the encoding of
// a three-character text such as "5B\xCB" is that word. Such a text does
// not come back; everything else must.
bool StoredAsNull(const std::string& typed)
{
    return Upper(Base64OneLine(Base64Encode(Trim(typed)))) == "NULL";
}

bool IsAccountKey(const std::pair<std::string, std::string>& name)
{
    return SameName(name.first, "InstDetails") && (SameName(name.second, "Email") || SameName(name.second, "pwd"));
}

} // namespace

int quibbo::fuzz::TestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    // Only the program's folder counts here, and it never changes: one
    // store serves every input (a fresh one per input costs most of a run).
    static Store& store = FreshStore().store;
    const std::filesystem::path file = ProgramFolder() / "web_voting_config.ini";
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (in.ConsumeBool()) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << IniFileText(in);
    }

    const std::string email = in.ConsumeRandomLengthString(64);
    const std::string password = in.ConsumeRandomLengthString(64);
    const IniValues before = ReadAll(file.string(), kIniSections, kIniKeys);
    const std::string address = BuildServiceUrl(store, "Zg==", "cA==");
    if (!StoreInstructorAccount(store, email, password))
        return 0;

    if (!StoredAsNull(email))
        ExpectSame("e-mail address stored and read", Trim(email), ReadBack(StoredEmail(store)));
    if (!StoredAsNull(password))
        ExpectSame("password stored and read", Trim(password), ReadBack(StoredPassword(store)));
    const IniValues after = ReadAll(file.string(), kIniSections, kIniKeys);
    for (const auto& [name, was] : before) {
        if (!IsAccountKey(name))
            ExpectSame("[" + name.first + "] " + name.second + " after the sign-up", was, after.at(name));
    }
    ExpectSame("service address after the sign-up", address, BuildServiceUrl(store, "Zg==", "cA=="));
    ExpectSame("web voting still on", true, WebVotingConfigExists(store));

    struct stat st {};
    if (::stat(file.c_str(), &st) == 0)
        ExpectSame("file readable by its owner only", 0, static_cast<int>(st.st_mode & 077));

    std::string once;
    ReadWholeFile(file, once);
    if (!StoreInstructorAccount(store, email, password))
        return 0;
    std::string twice;
    ReadWholeFile(file, twice);
    ExpectSame("the same account stored again", once, twice);
    return 0;
}
