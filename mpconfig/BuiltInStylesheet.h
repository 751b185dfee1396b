#pragma once

#include <string>

// The built-in XSLT stylesheet that turns the board's read responses into a write script, and
// its application with libxslt.
namespace Kelvat {

// The stylesheet's fourteen pieces in their order; the host power saver piece is chosen by
// board_type.
std::string built_in_stylesheet(int boardType);

// Runs the stylesheet file over the input file and saves the result as the output file, which
// is written whole or not at all (OutputFile.h): when the transform gives nothing or the file
// cannot be written, an existing output file stays as it was. The input is parsed without network access, entity substitution
// or DTD loading, and the stylesheet may not write files, create folders or use the network.
// True when the result was saved.
bool apply_xslt(const char* outputPath, const char* stylesheetPath, const char* inputPath);

} // namespace Kelvat
