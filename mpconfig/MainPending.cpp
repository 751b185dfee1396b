// Operations still to be written; each fails as an unusable board would.
#include <cerrno>

#include "mpconfig/ProgramState.h"
#include "mpconfig/ReplayableCapture.h"
#include "mpconfig/legacyboard/LegacyBoard.h"

namespace Kelvat {

int transform_config(const char*) { return 1; }

} // namespace Kelvat
