#pragma once

// True when the process runs with the effective user identifier of root.
bool isRootUser();
