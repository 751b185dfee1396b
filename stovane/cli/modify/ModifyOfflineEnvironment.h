#pragma once

namespace Modify {

// The settings that only the offline environment may change (ZAMCLI exactly "TRUE", the
// same mark as the printer's embedded mode) begin here: elsewhere the refusal is reported
// and the answer is false.
bool requireOfflineEnvironment();

} // namespace Modify
