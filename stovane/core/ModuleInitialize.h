#pragma once

namespace Interface::MAVEMod {

// The device library's start-up: sets the module's two switches and registers the creator
// of the tree-delta event source. Called once, before any device exists.
void Initialize(const bool& enableDebugXMLFile, const bool& enableProfiling);

}  // namespace Interface::MAVEMod
