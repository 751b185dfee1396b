#pragma once

class StorageCLI;

namespace Modify {

// The handler of the command word "modify": takes out "forced", refuses an empty parameter
// list, shows the controller's configuration warning (which needs "forced" to go on) and
// hands the run to the handler of the first parameter's name.
void runModify(StorageCLI& session);

} // namespace Modify

// Puts the modify and setcache handlers into the shell's service table.
void installModifyCommand();
