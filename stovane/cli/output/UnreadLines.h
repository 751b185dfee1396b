#pragma once

#include <string>
#include <vector>

#include "cli/output/CLIPrinter.h"

// The indent of the lines that say, under a device's name or view, what of it could not be
// read.
inline constexpr char UNREAD_LINE_INDENT[] = "   ";

// The lines at the indent, one per read that gave nothing; the command then ends with exit
// code 1.
void printUnreadLines(const CLIPrinter& printer, const std::vector<std::string>& lines,
                      const std::string& indent = UNREAD_LINE_INDENT);
// The device's name with the lines under it, between empty lines: what a command says instead
// of what it could not find, or not change, for the reads that gave nothing.
void printUnreadUnderName(const CLIPrinter& printer, const std::string& name, const std::vector<std::string>& lines);
