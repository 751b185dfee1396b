#pragma once

// Registers the diagnostic module's operations per device type: the solid-state cache
// statistics read of logical drives and the configuration-data read of array controllers and
// storage systems. Nothing is enabled. Running it again changes nothing.
void registerDiagnosticModOperations();
