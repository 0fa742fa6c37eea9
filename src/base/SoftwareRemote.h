#pragma once
// A remote in software: a key pressed on a software remote window goes the
// way a radio remote's key goes after the tick's tests, to roll call while it
// runs, else to vote recording.
#include <cstdint>
#include <string>

namespace quibbo {

class BaseSystem;

// The remote's number read from its ID text (the last two characters are
// the check digits); choice 1..5 is A..E, 6 the login key. A text that gives
// remote number 0, which names no remote, is refused as the tick refuses
// such an entry. False when the key was refused.
bool SoftwareRemoteKey(BaseSystem& base, const std::string& idText, std::int16_t choice);

} // namespace quibbo
