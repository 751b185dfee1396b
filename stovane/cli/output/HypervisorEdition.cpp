/*
 * Detects the edition by a file access check, repeated on each call without caching.
 */
#include "cli/output/HypervisorEdition.h"

#include <unistd.h>

#include "platform/Host.h"

namespace Output {

bool isHypervisorEdition()
{
    return Platform::host().access(HYPERVISOR_EDITION_PROGRAM_FILE, R_OK) == 0;
}

} // namespace Output
