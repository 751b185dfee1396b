#pragma once

class StorageCLI;

namespace Modify {

// The spare removal of the remove command (StorageCLI::remove) for the spare settings of
// modify. Without the removal routine the target is refused as that routine would refuse it,
// or reported as not offering the spare operation.
void removeSpares(StorageCLI& session, bool fromModify, bool forced);

} // namespace Modify
