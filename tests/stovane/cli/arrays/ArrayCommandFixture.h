#pragma once

#include <string>
#include <vector>

#include "cli/arrays/ArrayCommands.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "tests/stovane/cli/modify/ModifyTestModel.h"
#include "support/RefusalTexts.h"

// The modify test model with what the array drive commands work on: array A (data drives
// 1I:1:1 [a1] and 1I:1:2 [a2], 1000000 blocks each) gains the spares 2I:2:1 [sp1] and
// 2I:2:2 [sp2] (1000000 blocks); 1I:1:3 [u1] and 1I:1:4 [u2] are unassigned; array B has a
// data drive 1I:1:5 [b1] and no spare. The shell's add, remove, spare and array drive hooks
// are the handlers under test.
namespace ArrayCommandTest {

using namespace ModifyTest;
namespace ArrayNames = StorageMod::Array;
namespace ConfigArray = Interface::ConfigMod::Array;
inline constexpr const char* UNIQUE_ID = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
inline constexpr const char* TOTAL_BLOCKS = Drive::ATTR_NAME_TOTAL_BLOCKS;
inline constexpr const char* DRIVE_SIZE = "1000000";

using TestSupport::FORCED_REFUSAL;
using TestSupport::UNSUPPORTED;
inline const std::string NOT_AN_ARRAY = "\nError: The specified target must be an array.\n\n";
inline const std::string NOT_ARRAY_OR_LOGICAL_DRIVE =
    "\n"
    "Error: The specified target must be either an array or logical drive.\n"
    "\n";
using TestSupport::INCOMPLETE;

// A command line and everything it prints.
struct Answer {
    const char* command;
    std::string output;
};

inline std::string idOf(const DevicePtr& device) { return std::string(device->GetValueFor(UNIQUE_ID).view()); }

// The syntax report of a leftover parameter.
inline std::string syntaxReport(const std::string& command, const std::string& name)
{
    return "\nCommand Line Entered: \n   " + command + "\n\nError: \"" + name + "\"  See help for usage.\n\n";
}

// A capability listing the drives by unique id, with the count attributes given.
inline CapabilityPtr driveCapability(const std::vector<DevicePtr>& drives,
                                     const std::vector<std::pair<std::string, std::string>>& counts = {})
{
    std::vector<std::pair<std::string, std::string>> attributes{{Capability::ATTR_NAME_ATTRIBUTE_NAME, UNIQUE_ID}};
    attributes.insert(attributes.end(), counts.begin(), counts.end());
    std::vector<CapabilityPtr> children;
    for (const DevicePtr& drive : drives) {
        children.push_back(capabilityNode({{UNIQUE_ID, idOf(drive)}}));
    }
    return capabilityNode(attributes, children);
}

inline std::vector<std::pair<std::string, std::string>> countRules(const std::string& increment,
                                                                   const std::string& maximum,
                                                                   const std::string& minimum)
{
    return {{Capability::ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT, increment},
            {Capability::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, maximum},
            {Capability::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, minimum}};
}

class ArrayCommandFixture : public ModifyFixture {
protected:
    void SetUp() override
    {
        ModifyFixture::SetUp();
        installArrayCommands();
        for (const DevicePtr& drive : {model->a1, model->a2, model->u1}) {
            publish(*drive, TOTAL_BLOCKS, DRIVE_SIZE);
        }
        u2 = addDrive(model->c1, "u2", 3, "1I", "1", "4", Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED,
                      {{TOTAL_BLOCKS, DRIVE_SIZE}});
        sp1 = addDrive(model->c1, "sp1", 5, "2I", "2", "1", Drive::ATTR_VALUE_DRIVE_TYPE_SPARE,
                       {{TOTAL_BLOCKS, DRIVE_SIZE}});
        sp2 = addDrive(model->c1, "sp2", 6, "2I", "2", "2", Drive::ATTR_VALUE_DRIVE_TYPE_SPARE,
                       {{TOTAL_BLOCKS, DRIVE_SIZE}});
        b1 = addDrive(model->c1, "b1", 7, "1I", "1", "5", Drive::ATTR_VALUE_DRIVE_TYPE_DATA,
                      {{TOTAL_BLOCKS, DRIVE_SIZE}});
        arrayB = addArray(model->c1, "B", 1, "B");
        associate(model->arrayA, ArrayNames::ASSOCIATION_SPARE_DRIVE, {sp1, sp2});
        associate(arrayB, ArrayNames::ASSOCIATION_DATA_DRIVE, {b1});
        associate(b1, Drive::ASSOCIATION_DATA_DRIVE, {arrayB});
        for (const DevicePtr& spare : {sp1, sp2}) {
            associate(spare, Drive::ASSOCIATION_SPARE_DRIVE, {model->arrayA});
        }
    }

    // Runs the handler on the first target with the parameters, as a caller that already took
    // "forced" out would; the command words are those of the command text.
    template <class Handler>
    std::string callHandler(Handler handler, const DevicePtr& target, const CLI_HELPERS::ParameterList& parameters,
                            const std::string& commandText)
    {
        StorageUTILS& utils = *session->m_utils;
        utils.m_targetDevices = {{target, false}};
        utils.m_parameters = parameters;
        utils.m_commandText = commandText;
        session->m_commandWords = CLI_HELPERS::tokenize(commandText, false, ' ');
        CError::m_nErrorCode = 0;
        performs.clear();
        handler(*session);
        return takeOutput();
    }

    DevicePtr u2, sp1, sp2, b1, arrayB;
};

} // namespace ArrayCommandTest
