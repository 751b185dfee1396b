#pragma once

#include <span>
#include <string_view>

namespace Output {

// One row of the display-text table: an internal key and the English text shown for it.
struct DisplayTextRow {
    std::string_view key;
    std::string_view text;
};

// Every row of the display-text table, in ascending key order (byte order).
std::span<const DisplayTextRow> displayTextRows();

} // namespace Output
