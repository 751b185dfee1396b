#pragma once

// Registers the diagnostic module's operations per device type: today the solid-state cache
// statistics read of logical drives. Nothing is enabled. Running it again changes nothing.
void registerDiagnosticModOperations();
