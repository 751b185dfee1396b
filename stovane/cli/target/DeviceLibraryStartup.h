#pragma once

// The one-time start of the device library under the shell, and the operations the shell
// then makes available. Each routine does its work at its first call only; the first of
// them to start the library decides for the whole process whether the configuration
// (write) module is registered.

// Registers the operation modules, without the configuration module when asked.
void startDeviceLibrary(bool withoutConfiguration);
// Starts the library when needed (read-only: without the configuration module) and enables
// the shell's operations.
void applyOperationFilter(bool readOnly);
// The same for the operations offered only in embedded mode.
void applyEmbeddedOperationFilter(bool readOnly);
