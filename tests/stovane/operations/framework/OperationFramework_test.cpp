#include "FilterTestTree.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ControllerStateFilters.h"
#include "operations/framework/OperationFramework.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using FrameworkTest::Node;
using FrameworkTest::TestTree;

namespace Names = Interface::MAVEMod::OperationReturn;

constexpr const char* AC = Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
constexpr const char* SS = Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM;
constexpr const char* HBA = Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA;
constexpr const char* LD = Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;
constexpr const char* PD = Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
constexpr const char* OTHER = "ATTR_VALUE_TYPE_OTHER";

TEST(FindArrayController, FindsTheControllerThatServesTheDevice)
{
    // A storage system holding an adapter, then two array controllers with a drive below the
    // second; a lone array controller; a lone adapter; a device outside any controller.
    const std::vector<Node> top{
        {"ss", SS, {}, {{"ss.hba", HBA, {}, {}}, {"ss.ac1", AC, {}, {}}, {"ss.ac2", AC, {}, {{"ss.ld", LD, {}, {}}}}}},
        {"ac", AC, {}, {{"ac.ld", LD, {}, {}}}},
        {"hba", HBA, {}, {{"hba.pd", PD, {}, {}}}},
        {"box", OTHER, {}, {{"box.pd", PD, {}, {}}}},
    };
    struct Case {
        const char* asked;
        const char* owner;       // "" for none
        const char* controller;  // "" for none
    };
    const Case cases[] = {
        {"ss", "ss", "ss.ac1"},
        {"ss.ld", "ss", "ss.ac1"},
        // An array controller is its own, even below a storage system whose first is another.
        {"ss.ac2", "ss", "ss.ac2"},
        {"ss.hba", "ss", "ss.ac1"},
        {"ac", "ac", "ac"},
        {"ac.ld", "ac", "ac"},
        {"hba", "hba", ""},
        {"hba.pd", "hba", ""},
        {"box.pd", "", ""},
    };
    TestTree tree(top);
    for (const Case& c : cases) {
        EXPECT_EQ(Operations::findOwningController(tree.at(c.asked)), tree.at(c.owner)) << c.asked;
        EXPECT_EQ(Operations::findArrayController(tree.at(c.asked)), tree.at(c.controller)) << c.asked;
    }
    EXPECT_FALSE(Operations::findArrayController(Common::shared_ptr<Core::Device>()));
}

TEST(HexText, BytesAreTwoUpperCaseDigitsWithTheSeparatorBetween)
{
    const std::uint8_t bytes[] = {0x0A, 0xFF, 0x05};
    struct Case {
        int count;
        const char* separator;
        const char* expected;
    };
    const Case cases[] = {
        {2, ":", "0A:FF"}, {3, "", "0AFF05"}, {3, " - ", "0A - FF - 05"}, {1, ":", "0A"}, {0, ":", ""}, {-1, ":", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(Operations::bytesToHexString(bytes, c.count, c.separator).c_str()), c.expected)
            << c.count << " bytes, separator '" << c.separator << "'";
    }
    EXPECT_EQ(std::string(Operations::bytesToHexString(nullptr, 4, ":").c_str()), "");
    for (const auto& [byte, text] : {std::pair<std::uint8_t, const char*>{0x05, "05"}, {0xAB, "AB"}, {0x00, "00"}}) {
        EXPECT_EQ(std::string(Operations::byteToHexString(byte).c_str()), text);
    }
}

TEST(PublishArgumentStatus, ReplacesTheStatusAndNamesTheArgument)
{
    struct Case {
        const char* status;
        const char* argument;
        bool namesArgument;
    };
    const Case cases[] = {
        {Names::ATTR_VALUE_STATUS_ARGUMENT_MISSING, "ATTR_NAME_BLINK", true},
        {Names::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "ATTR_NAME_DURATION", true},
        {Names::ATTR_VALUE_STATUS_ARGUMENT_INVALID, "", false},
    };
    for (const Case& c : cases) {
        Core::OperationReturn result;
        Operations::publishArgumentStatus(c.status, c.argument, result);
        EXPECT_FALSE(result.IsSuccess());
        EXPECT_EQ(std::string(result.GetValueFor(Names::ATTR_NAME_STATUS).c_str()), c.status);
        EXPECT_EQ(result.HasAttribute(Names::ATTR_NAME_ARGUMENT_NAME), c.namesArgument) << c.argument;
        EXPECT_EQ(std::string(result.GetValueFor(Names::ATTR_NAME_ARGUMENT_NAME).c_str()), c.argument);
    }
}

TEST(FilterReturn, TheLastReasonStandsAndTheFlagStaysCleared)
{
    const char* reasonName = Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
    Core::FilterReturn answer;
    EXPECT_TRUE(answer.m_available);
    EXPECT_FALSE(answer.HasAttribute(reasonName));
    answer.SetUnavailable("FIRST").SetUnavailable("SECOND");
    EXPECT_FALSE(answer.m_available);
    EXPECT_EQ(FrameworkTest::answerOf(answer), "SECOND");

    // An empty reason is still recorded.
    Core::FilterReturn empty;
    empty.SetUnavailable("");
    EXPECT_FALSE(empty.m_available);
    EXPECT_TRUE(empty.HasAttribute(reasonName));
}

// A filter that answers as told, for the shared-filter step.
class FixedFilter : public Core::Filter {
public:
    explicit FixedFilter(const char* reason) : m_reason(reason) {}
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>&) override
    {
        Core::FilterReturn answer;
        if (m_reason != nullptr) {
            answer.SetUnavailable(m_reason);
        }
        return answer;
    }

private:
    const char* m_reason;
};

TEST(ApplySharedFilter, TheSharedAnswerReplacesTheWholeAnswerSoFar)
{
    struct Case {
        const char* before;  // nullptr: available so far
        const char* shared;  // nullptr: the shared filter passes
        bool available;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, true, FrameworkTest::AVAILABLE},
        {nullptr, "SHARED", false, "SHARED"},
        // An earlier reason does not survive the shared filter's answer.
        {"EARLIER", nullptr, true, FrameworkTest::AVAILABLE},
        {"EARLIER", "SHARED", false, "SHARED"},
    };
    for (const Case& c : cases) {
        Core::FilterReturn answer;
        if (c.before != nullptr) {
            answer.SetUnavailable(c.before);
        }
        FixedFilter shared(c.shared);
        EXPECT_EQ(Operations::applySharedFilter(shared, Common::shared_ptr<Core::Device>(), answer), c.available);
        EXPECT_EQ(FrameworkTest::answerOf(answer), c.expected);
    }
}

}  // namespace
