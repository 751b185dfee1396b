#pragma once

#include <map>
#include <vector>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"

namespace QVYUDCOMMON {

using StatusMessageMap = std::map<Common::string, Common::string>;

// Adds the device's status sentences, each keyed by its text with its severity word as the
// value; a text already in the map takes this call's word. Entries already there stay.
void getDeviceStatusMessages(Common::shared_ptr<Core::Device> device, StatusMessageMap& messages);

namespace StatusMessageRules {

// The texts a rule set gathers, per severity, in the order the rules add them.
struct MessageLists {
    std::vector<Common::string> critical;
    std::vector<Common::string> warning;
    std::vector<Common::string> info;
};

enum class Severity { Critical, Warning, Info };

// One row of a value table: the value, the severity and the text it adds.
struct ValueMessage {
    const char* value;
    Severity severity;
    const char* text;
};

void add(MessageLists& lists, Severity severity, const Common::string& text);

// Adds the first row whose value equals the value; true when a row matched.
template <std::size_t N>
bool addByValue(MessageLists& lists, const Common::string& value, const ValueMessage (&rows)[N])
{
    for (const ValueMessage& row : rows) {
        if (value == row.value) {
            add(lists, row.severity, Common::string(row.text));
            return true;
        }
    }
    return false;
}

void arrayControllerMessages(const Common::shared_ptr<Core::Device>& device, MessageLists& lists);
void failedArrayControllerMessages(const Common::shared_ptr<Core::Device>& device, MessageLists& lists);
void storageEnclosureMessages(const Common::shared_ptr<Core::Device>& device, MessageLists& lists);
void arrayMessages(const Common::shared_ptr<Core::Device>& device, MessageLists& lists);
void logicalDriveMessages(const Common::shared_ptr<Core::Device>& device, MessageLists& lists);
void physicalDriveMessages(const Common::shared_ptr<Core::Device>& device, MessageLists& lists);

} // namespace StatusMessageRules

} // namespace QVYUDCOMMON
