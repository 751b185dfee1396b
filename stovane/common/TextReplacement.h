#pragma once

#include <string>
#include <string_view>

#include "common/List.h"
#include "common/String.h"

namespace Common {

// Replaces every occurrence of from in the text by to, left to right. The search continues
// behind each inserted text, so the inserted text is never searched again (replacing "a" by
// "aa" ends). An empty from changes nothing.
void replaceAll(std::string& text, std::string_view from, std::string_view to);
void replaceAll(Common::string& text, const Common::string& from, const Common::string& to);

// The pieces of the text between the separators, in order; empty pieces are kept, so a text
// without the separator (or an empty separator) gives one piece, the text itself.
Common::list<Common::string> splitString(const Common::string& text, const Common::string& separator);

} // namespace Common
