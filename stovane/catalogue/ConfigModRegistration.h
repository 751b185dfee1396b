#pragma once

// Registers the configuration module's operations: the writes that change a controller's
// configuration and the enclosure-processor reads they pair with. Nothing is enabled.
void registerConfigModOperations();
