#include "platform/BaseTransport.h"

#include "platform/HidBaseTransport.h"
#include "platform/SimulatedBase.h"

#include <cstdio>
#include <cstdlib>

namespace quibbo {

std::unique_ptr<BaseTransport> MakeBaseTransport(Clock& clock)
{
    const char* script = std::getenv(kSimulatedBaseVariable);
    if (!script || !*script)
        return std::make_unique<HidBaseTransport>();
    std::vector<std::string> errors;
    auto base = SimulatedBase::FromScriptFile(clock, script, &errors);
    // The program runs against it as against a real base, which answers late.
    base->answerDelayMs = SimulatedBase::kTypicalAnswerDelayMs;
    for (const auto& e : errors)
        std::fprintf(stderr, "Simulated base, vote script %s: %s\n", script, e.c_str());
    return base;
}

} // namespace quibbo
