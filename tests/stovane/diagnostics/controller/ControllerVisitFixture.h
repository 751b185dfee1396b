/*
 * Gives controller tests a device tree, a scripted command stub and short ways to run a visit and
 * pick out one structure. A test calls makeController first, because the attribute setters and the
 * visit dereference the tree, then scripts replies by opcode and reads the resulting record.
 */
#pragma once

#include "interface/ControllerReadNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/diagnostics/DumpTreeText.h"
#include "tests/stovane/diagnostics/collection/CollectionFixture.h"
#include "tests/stovane/operations/ReadsTree.h"

#include <memory>

namespace ControllerVisitTest {

using namespace CollectionTest;
namespace Controller = Interface::StorageMod::ArrayController;

// Controller opcodes the visit sends.
inline constexpr std::uint8_t IDENTIFY = 0x11;
inline constexpr std::uint8_t EXPANSION_ABILITY = 0x59;
inline constexpr std::uint8_t ERASE_PROGRESS = 0xE5;
inline constexpr std::uint8_t LOCAL_NVRAM = 0x43;

inline void publishPrivate(Core::Device& device, const char* name, const char* value)
{
    device.PublishPrivateAttribute(Core::PrivateAttribute(Common::string(name), Common::Any(Common::string(value))));
}

// One array controller, named, located and sized as the test says, whose commands a stub
// answers (good status and zero data unless a test scripts a reply).
class ControllerVisit : public CollectionTestBase {
protected:
    // A second call destroys the previous tree with its published attributes and attached drives,
    // while replies scripted on the stub are not touched here.
    void makeController(const char* location = Controller::ATTR_VALUE_LOCATION_LOCAL,
                        const char* name = Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN,
                        std::uint16_t maxLogical = 32, std::uint16_t maxPhysical = 128)
    {
        tree = std::make_unique<ReadsTest::ControllerTree>(name, location, maxLogical, maxPhysical);
    }

    void setFamily(const char* family)
    {
        publishPrivate(*tree->controller, Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, family);
    }

    void setEraseSupport(const char* value)
    {
        publishPrivate(*tree->controller, Controller::ATTR_NAME_DRIVE_ERASE_SUPPORTED, value);
    }

    void answer(std::uint8_t opcode, const Bytes& reply) { stub.answer(CONTROLLER_HANDLE, opcode, reply); }
    void fail(std::uint8_t opcode) { stub.fail(CONTROLLER_HANDLE, opcode); }

    // An identify reply of 512 bytes with the bytes given set.
    static Bytes identifyReply(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes = {})
    {
        Bytes reply(512, 0);
        for (const auto& [offset, value] : bytes) {
            // The checked access throws for an offset of 512 or more instead of writing past the
            // reply.
            reply.at(offset) = value;
        }
        return reply;
    }

    // Runs a complete visit each time, so two calls send the commands twice.
    DumpRecord visit() { return recordOf(read.visit(*tree->controller)); }
    DumpRecord structure(const char* name) { return childNamed(visit(), name); }

    // Null until makeController has run.
    std::unique_ptr<ReadsTest::ControllerTree> tree;
};

} // namespace ControllerVisitTest
