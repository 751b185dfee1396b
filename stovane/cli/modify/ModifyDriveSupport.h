#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cli/modify/ModifyRun.h"
#include "cli/output/CommandRefusals.h"
#include "common/SharedPtr.h"
#include "core/Device.h"

// What the drive and logical-drive settings of modify share: their refusal texts, the
// target devices of the run and the small steps every one of them takes.
namespace Modify::DriveSupport {

using DevicePtr = Common::shared_ptr<Core::Device>;
using DeviceList = std::vector<DevicePtr>;

inline constexpr std::int32_t MODIFY_ERROR_CODE = 1;
// The run's target devices, in order, as handles of their own: a handler may change the
// run's target list meanwhile.
DeviceList targetDevices(const ModifyRun& run);
DevicePtr firstTarget(const ModifyRun& run);

// A confirmation point made whatever the failed flag is: without "forced" it is refused, and
// the flag is set. True when the step may go on.
bool confirmStep(ModifyRun& run, const std::string& question);

// The device performs the named operation without arguments and the result is checked.
void performWithoutArguments(ModifyRun& run, const DevicePtr& device, const char* operationName);

// The named operation runs with the pairs on each of the devices (by the operation runner)
// and the run's target list is put back afterwards.
void performOnDevices(ModifyRun& run, const DeviceList& devices, const char* operationName,
                      const std::vector<std::pair<std::string, std::string>>& pairs);

} // namespace Modify::DriveSupport
