#pragma once

#include <string>
#include <string_view>

#include "simulator/machine/JsonDocument.h"

namespace Simulator {

// A JSON text parsed into its document with every key given twice in one object found, which
// the JSON parser itself accepts silently.
struct CheckedJson {
    JsonDocument document;
    // The parser's message of a text that is not JSON (a syntax error, a number too large for
    // any type); empty when the text parsed.
    std::string error;
    // The JSON path of the first key given twice, such as "$.controllers[0].model"; empty when
    // there is none.
    std::string duplicate;

    bool ok() const { return error.empty() && duplicate.empty(); }
};

// Parses in one pass, building the document directly: a machine file of many controllers is
// read by every process, so keys and strings are copied once into the document's buffer.
CheckedJson parseCheckedJson(std::string_view text);

} // namespace Simulator
