#include "mpconfig/ProgramState.h"

namespace Kelvat {

ProgramState& programState()
{
    static ProgramState state;
    return state;
}

void resetProgramState() { programState() = ProgramState{}; }

} // namespace Kelvat
