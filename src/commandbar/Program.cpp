/*
 * Builds the program object, giving the store the platform's clock and message boxes.
 */
#include "commandbar/Program.h"

namespace quibbo {

Program::Program(PlatformServices services)
    : platform(services), store(services.clock, services.messages), base(store, bar)
{
}

} // namespace quibbo
