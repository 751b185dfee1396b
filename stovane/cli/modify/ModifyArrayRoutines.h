#pragma once

class StorageCLI;

namespace Modify {

// The spare removal of the remove command (StorageCLI::remove) for the spare settings of
// modify.
void removeSpares(StorageCLI& session, bool fromModify, bool forced);

} // namespace Modify
