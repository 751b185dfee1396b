#pragma once

namespace Kelvat {

// Captures the channel board's whole configuration as a replayable script in `file`; 0 when written.
int transform_config(const char* file);

} // namespace Kelvat
