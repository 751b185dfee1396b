#pragma once

#include <string>

#include "cli/output/CLIStringMapper.h"
#include "common/List.h"
#include "common/Map.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/AttributeValue.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"

// Small pieces that the drive and enclosure views share.
namespace DriveViewSupport {

// The multi-domain paths of a drive or enclosure: a list of records, each a map from
// attribute name to value.
using PathList = Common::list<Core::AttributeValue>;
using PathRecord = Common::map<Common::string, Core::AttributeValue>;

// The display text of the key; the key itself when the display-text table has none.
inline std::string mappedText(const Common::string& key)
{
    return std::string(getMappedString(key, Common::string()).c_str());
}

// The display text of an attribute's name followed by ": ", the label of its line.
inline std::string keyLabel(const Common::string& name) { return mappedText(name) + ": "; }

// The text of the record's value for the key; empty when the record lacks the key.
inline std::string entryText(const PathRecord& record, const char* key)
{
    const auto entry = record.find(Common::string(key));
    return entry == record.end() ? std::string() : std::string(entry->second.toString().c_str());
}

// Runs the device's operation of the name when the device offers it; true when it ran and
// succeeded.
inline bool performIfOffered(const Common::shared_ptr<Core::Device>& device, const char* name)
{
    const Common::string operation(name);
    return device->HasOperation(operation) && device->PerformOperation(device->GetOperation(operation)).IsSuccess();
}

} // namespace DriveViewSupport
