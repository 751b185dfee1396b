/*
 * Sets two process-wide flags; neither function clears its flag again.
 */
#include "common/YUDCommon.h"

namespace Common {

void YUDCommon::enableOfflineMode() { sm_offlineModeEnabled = true; }

void YUDCommon::disableSEPDefaultDiscovery() { sm_SEPDefaultDiscoveryDisabled = true; }

} // namespace Common
