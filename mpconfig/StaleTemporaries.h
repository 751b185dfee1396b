#pragma once

#include <string>

namespace Kelvat {

// Removes what runs that ended without tidying up (killed with SIGKILL, say) left in `folder`.
// Each mark of the folder (RunMark.h) that no live run holds is taken: every file and folder it
// names that is still the one the run made (the same device and inode) is removed, a folder
// only with the files its line names and only once they are gone, and then the mark. Marks of
// other users, and anything a mark does not name, are left alone.
void sweep_stale_temporaries(const std::string& folder);

} // namespace Kelvat
