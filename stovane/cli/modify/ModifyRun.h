#pragma once

class StorageCLI;
class StorageUTILS;

namespace Modify {

// The state of one modify run: the session it runs in, the session's working object, the
// bare word "forced" (taken out of the parameter list before anything else) and the failure
// flag that every check of the run shares. A check that finds the flag set does nothing; a
// handler that finds it set after its checks runs no operation.
struct ModifyRun {
    StorageCLI& cli;
    StorageUTILS& utils;
    bool forced = false;
    bool failed = false;
};

using ModifyHandler = void (*)(ModifyRun& run);

} // namespace Modify
