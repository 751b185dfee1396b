#pragma once

#include <string>

#include "common/String.h"

namespace QVYUDCOMMON {

// The text as HTML character data: ampersand, less-than, greater-than, quotation mark and
// apostrophe as character references.
std::string escapeHtml(const Common::string& text);

// The text inside an apostrophe-quoted script argument of an HTML attribute: backslashes
// and apostrophes behind a backslash, then escaped for HTML.
std::string escapeHtmlScriptArgument(const Common::string& text);

} // namespace QVYUDCOMMON
