#pragma once

#include <string>

#include "cli/target/ShellServices.h"
#include "common/SharedPtr.h"
#include "core/Device.h"

class StorageUTILS;

namespace Options {

// Appends to the list the devices of one type below the controller that "show config" shows:
// arrays each followed by their spares; unassigned, then transient, then data drives; the
// enclosure processors or expanders after running their discoveries; any other type as found.
void prepareShowConfigDevices(StorageUTILS& utils, const Common::shared_ptr<Core::Device>& device,
                              const std::string& type, DeviceHandleList& devices);

} // namespace Options
