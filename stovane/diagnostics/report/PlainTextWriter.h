#pragma once

#include "common/OutputStream.h"
#include "common/String.h"
#include "diagnostics/report/Property.h"

namespace QVYUDCOMMON {

// Column at which item values start when the indentation and the label leave room.
inline constexpr unsigned TEXT_VALUE_COLUMN = 40;
// Width within which values are wrapped.
inline constexpr unsigned TEXT_LINE_WIDTH = 160;
// Separator of the parts of a heading path.
inline constexpr char TEXT_PATH_SEPARATOR[] = " : ";

// The wear report's text: headings of its two groups, aligned items, column tables;
// device nodes pass their children on, other nodes go to the debug log.
void generatePlainText(Common::OutputStream& out, PropertyPtr property, unsigned depth);

// The diagnostic report's text: as generatePlainText, but every group gets its heading and
// an error list becomes the device's error table.
void generatePlainTextWithErrors(Common::OutputStream& out, PropertyPtr property, unsigned depth);

// An empty path becomes the node's "id" (and variation); each ancestor with a display name
// then puts that name and the separator in front.
void buildPropertyPath(PropertyPtr property, Common::string& path, const char* separator);

// Writes the text that starts at the column, word-wrapped within the width; continuation
// lines start with the column's blanks. No line break after the last piece.
void writeWrappedText(Common::OutputStream& out, const Common::string& text, const Common::string& lineBreak,
                      unsigned startColumn, unsigned width);

} // namespace QVYUDCOMMON
