#pragma once

namespace Output {

// The program file that only the hypervisor edition installs; its presence marks that edition.
inline constexpr const char* HYPERVISOR_EDITION_PROGRAM_FILE = "/opt/qv/stovane/bin/stovane_esx";

// True when the hypervisor edition's program file exists and this process may read it.
bool isHypervisorEdition();

} // namespace Output
