#pragma once

#include "cli/output/CLIPrinter.h"
#include "common/SharedPtr.h"
#include "core/Device.h"

// Under a device's view, one line per read of its information that gave nothing, at the
// view's field indent; the command then ends with exit code 1.
void printUnreadInformation(const CLIPrinter& printer, const Common::shared_ptr<Core::Device>& device);
