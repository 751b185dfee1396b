#include "common/YUDCommon.h"

void YUDCommon::enableOfflineMode() { sm_offlineModeEnabled = true; }

void YUDCommon::disableSEPDefaultDiscovery() { sm_SEPDefaultDiscoveryDisabled = true; }
