// Stand-in for response checking until its own unit replaces it: every piece passes unwritten.
#include "mpconfig/ResponseCheck.h"

namespace Kelvat {

int parse_response(const char*, std::size_t, std::FILE*) { return 0; }

} // namespace Kelvat
