/*
 * Turns the results of operations into plain strings and pairs a recording stub with a drive tree,
 * so that a test can compare availability, status and sent opcodes as text.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/DeviceAssociation.h"
#include "core/FilterReturn.h"
#include "core/OperationReturn.h"
#include "interface/MAVEModNames.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"

// A recording controller with one array, for the tests of the drive-control writes.
namespace DriveControlTest {

namespace Result = Interface::MAVEMod::OperationReturn;

inline constexpr const char* AVAILABLE = "available";

inline std::string text(const Core::AttributeSource& source, const char* name)
{
    return source.GetValueFor(name).c_str();
}

inline std::string answerOf(const Core::FilterReturn& answer)
{
    // An unavailable answer yields its reason text, so one string comparison covers both outcomes.
    return answer.m_available ? AVAILABLE : text(answer, Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON);
}

inline std::string statusOf(const Core::OperationReturn& result) { return text(result, Result::ATTR_NAME_STATUS); }

inline void associate(Core::Device& device, const char* name, const Common::shared_ptr<Core::Device>& member)
{
    // An association already published under this name takes the member, so repeated calls with
    // one name do not publish a second association.
    if (device.HasAssociation(name)) {
        device.GetAssociation(name)->PublishDevice(member);
        return;
    }
    const Common::shared_ptr<Core::DeviceAssociation> association(new Core::DeviceAssociation(Common::string(name)));
    association->PublishDevice(member);
    device.PublishAssociation(association);
}

struct DriveControlTree {
    explicit DriveControlTree(bool sas = true) : tree(sas) {}

    // The opcodes sent, each with the unit it addressed.
    std::vector<std::string> sent() const { return stub.opcodesWithUnits(); }

    // Declared before the tree, so it is built first and destroyed last.
    ReadsTest::ControllerStub stub;
    ReadsTest::DriveTree tree;
};

} // namespace DriveControlTest
