#include "cli/output/HypervisorEdition.h"

#include <unistd.h>

#include "platform/Host.h"

bool isHypervisorEdition()
{
    return Platform::host().access(HYPERVISOR_EDITION_PROGRAM_FILE, R_OK) == 0;
}
