#pragma once

#include "common/String.h"

// The device library's own module: its two process-wide switches and its version.
namespace Interface::MAVEMod {

// Both false until the module's start-up sets them; written before any device or thread
// exists and only read afterwards.
extern bool m_enableDebugXMLFile;
extern bool m_enableProfiling;

// Every re-enumeration ends by writing the whole device tree as debug XML.
bool IsDebugXMLFileEnabled();
// Every perform and re-enumeration is timed and its result logged.
bool IsProfilingEnabled();

unsigned char GetMajorVersion();
unsigned char GetMinorVersion();
unsigned char GetBuildNumber();
unsigned char GetRevisionNumber();

// The four version numbers in decimal, joined by ".".
Common::string GetVersionText();

}  // namespace Interface::MAVEMod
