#pragma once

// Registers the storage module: its discovery, association, read and pass-through
// operations per device type, and its rules for mapping command outcomes to operation
// statuses. Nothing is enabled. Running it again changes no registration and replaces each
// status rule by an equal one at the end of its table.
void registerStorageModOperations();
