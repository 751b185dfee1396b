#pragma once

namespace Kelvat {

// Finds the board, fills BoardOps for its family and leaves its connection open; returns
// board_type (2 or 3), or 0 after printing why no board was found.
int detect_management_processor();

} // namespace Kelvat
