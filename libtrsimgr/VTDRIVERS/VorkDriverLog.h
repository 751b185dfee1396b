#pragma once

#include "libtrsimgr/DATA/LibraryLog.h"

// The debug lines of the array-controller drivers: the source's name, the value's name,
// " = " and the value.
namespace VorkDriverLog {

inline constexpr char sourceName[] = "DefaultLinuxVorkDriver.cpp";

template <class Value>
void debug(int sourceLine, const char* name, const Value& value)
{
    OperatingSystem::LogLine(sourceLine) << sourceName << " " << name << " = " << value;
}

} // namespace VorkDriverLog
