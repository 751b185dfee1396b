#pragma once

// Installs the command cache as the command router of the device-access objects. The binding
// does it once the library is bound; until then the default router answers "not initialised".
void installCommandCacheRouter();
