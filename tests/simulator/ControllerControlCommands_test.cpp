/*
 * Runs controller commands straight against a MachineStore, without a driver node in between. A
 * test first calls load, which writes a machine file with one controller and reads it into the
 * store; flushDisable and lock then build a command each and pass it through send to
 * runLegacyCommand. The effect is checked in memory through controller() and on disk through
 * fileText().
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineStore.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

namespace {

using Simulator::CommandOutcome;
using Simulator::ControllerPath;
using Simulator::LegacyCommand;

constexpr std::uint8_t FLUSH_DISABLE_CACHE = 0xC2;
constexpr std::uint8_t DISABLE_OTHER_CONTROLLER = 0x89;
constexpr std::uint8_t LOCK_MANAGEMENT = 0xD4;
// The lock command has its request in the address field; the answer code comes back as data.
constexpr std::uint32_t LOCK_REQUEST = 0x80002400;
constexpr std::uint32_t RELEASE_REQUEST = 0x80000000;
constexpr std::uint16_t INVALID_COMMAND = 4;

// One controller whose fields the test gives, in a machine file of its own.
class ControllerControl : public ::testing::Test {
protected:
    // The fields are placed between two other members of the JSON object, so they must be at least
    // one complete member, with no comma at either end.
    void load(const std::string& fields)
    {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the store loads it.
        std::ofstream(m_folder.file("machine.json"))
            << R"({"controllers": [{"model": "Vantis Mundal", "family": "sas", "slot": 1, "serialNumber": "S1", "firmware": "1.0",)"
            << fields << R"(, "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"}]}]})";
        std::string message;
        ASSERT_TRUE(store.load(message)) << message;
    }

    // data is both input and output: a command that answers writes into the caller's vector.
    CommandOutcome send(std::uint8_t opcode, bool toController, std::uint32_t address, std::vector<std::uint8_t>& data)
    {
        const LegacyCommand command{opcode, toController, 0, address, 0, data.data(), static_cast<std::uint32_t>(data.size())};
        return Simulator::runLegacyCommand(store, ControllerPath{}, command);
    }

    // The flag fills the first two bytes of the block: 1 flushes and disables the cache, 0 only
    // flushes and lets it run again.
    CommandOutcome flushDisable(std::uint16_t flag)
    {
        std::vector<std::uint8_t> data(512, 0);
        std::memcpy(data.data(), &flag, sizeof flag);
        return send(FLUSH_DISABLE_CACHE, true, 0, data);
    }

    // The answer code of one lock request; 0 for a refused one.
    std::uint32_t lock(std::uint32_t request)
    {
        std::vector<std::uint8_t> data(4, 0);
        const CommandOutcome outcome = send(LOCK_MANAGEMENT, false, request, data);
        std::uint32_t code = 0;
        std::memcpy(&code, data.data(), sizeof code);
        return outcome.commandStatus == 0 ? code : 0;
    }

    const Simulator::ControllerDescription& controller() { return store.machine().controllers.at(0); }
    std::string fileText() const { return TestSupport::fileText(m_folder.file("machine.json")); }

    TestSupport::TempDirectory m_folder{"simulator-controller-control"};
    // Must stay declared after m_folder, whose path it takes; members are initialised in order of
    // declaration.
    Simulator::MachineStore store{m_folder.file("machine.json")};
};

TEST_F(ControllerControl, FlushDisableTurnsTheCacheOffAndFlushRunsItAgain)
{
    load(R"("cache": {"size": "512 MiB"})");
    EXPECT_EQ(flushDisable(1).commandStatus, 0);
    ASSERT_TRUE(controller().cache.disableCode.has_value());
    // Code 2 marks a cache turned off by this command, and the plain flush below clears it.
    EXPECT_EQ(*controller().cache.disableCode, 2u);
    EXPECT_NE(fileText().find("\"code\": 2"), std::string::npos) << "kept in the machine file";
    EXPECT_EQ(flushDisable(0).commandStatus, 0);
    EXPECT_FALSE(controller().cache.disableCode.has_value());
}

// A flush leaves a cache that the controller disabled for another reason as it is.
TEST_F(ControllerControl, AFlushDoesNotRunACacheDisabledForAnotherReason)
{
    load(R"("cache": {"size": "512 MiB", "disabled": {"code": 1}})");
    EXPECT_EQ(flushDisable(0).commandStatus, 0);
    EXPECT_EQ(controller().cache.disableCode.value_or(0), 1u);
    EXPECT_EQ(flushDisable(1).commandStatus, 0);
    // The disable request is accepted too, but must not replace code 1 with 2, or a later flush
    // would wrongly bring the cache back.
    EXPECT_EQ(controller().cache.disableCode.value_or(0), 1u);
}

TEST_F(ControllerControl, AControllerWithoutCacheRefusesTheFlush)
{
    // It is the absent "cache" member that matters here; the battery is given because load needs
    // some member.
    load(R"("battery": {"count": 0})");
    EXPECT_EQ(flushDisable(1).commandStatus, INVALID_COMMAND);
    EXPECT_FALSE(controller().cache.disableCode.has_value());
}

TEST_F(ControllerControl, OnlyThePreferredControllerOfAPairThatCanDisablesItsPartner)
{
    struct Pair {
        const char* fields;
        std::uint16_t status;
        unsigned failureReason;
    };
    // The first pair does not mention "preferred" and succeeds, so a controller counts as
    // preferred unless the file says otherwise. The others each lack one condition: the ability,
    // the preference, or a partner at all.
    for (const Pair pair : {Pair{R"("redundancy": {"mode": "active-standby", "disableOther": true})", 0, 1},
                            Pair{R"("redundancy": {"mode": "active-standby"})", INVALID_COMMAND, 0},
                            Pair{R"("redundancy": {"mode": "active-standby", "preferred": false, "disableOther": true})",
                                 INVALID_COMMAND, 0},
                            Pair{R"("cache": {"size": "512 MiB"})", INVALID_COMMAND, 0}}) {
        // Loading again replaces the controller, so the failure reason set by the first pair does
        // not carry over to the next.
        load(pair.fields);
        std::vector<std::uint8_t> none;
        EXPECT_EQ(send(DISABLE_OTHER_CONTROLLER, false, 0, none).commandStatus, pair.status) << pair.fields;
        EXPECT_EQ(controller().roles.redundancy.failureReason, pair.failureReason) << pair.fields;
    }
}

TEST_F(ControllerControl, TheStorageSystemLockAnswersWhoHoldsIt)
{
    // The "fibre" driver is what makes this controller a storage system that takes lock requests.
    load(R"("driver": "fibre")");
    EXPECT_EQ(lock(LOCK_REQUEST), 1u) << "granted";
    EXPECT_EQ(controller().roles.configurationLock, "this host");
    EXPECT_EQ(lock(LOCK_REQUEST), 8u) << "already held by this host";
    EXPECT_EQ(lock(RELEASE_REQUEST), 1u) << "released";
    EXPECT_EQ(controller().roles.configurationLock, "");
    EXPECT_EQ(lock(RELEASE_REQUEST), 1u) << "nothing held: released all the same";
}

TEST_F(ControllerControl, ALockAnotherHostHoldsStaysWithIt)
{
    load(R"("driver": "fibre", "configurationLock": "another host")");
    const std::string before = fileText();
    // This 4 is the answer code for a lock held elsewhere, not INVALID_COMMAND: lock returns 0 for
    // a refused command.
    EXPECT_EQ(lock(LOCK_REQUEST), 4u);
    EXPECT_EQ(lock(RELEASE_REQUEST), 4u);
    EXPECT_EQ(fileText(), before);
}

TEST_F(ControllerControl, OnlyAStorageSystemTakesTheLockRequest)
{
    load(R"("cache": {"size": "512 MiB"})");
    EXPECT_EQ(lock(LOCK_REQUEST), 0u);
}

// Stands outside the fixture because the fixture's load asserts success, while here the load must
// fail with a message that names the field.
TEST(ControllerControlFields, AnUnknownLockHolderIsRefused)
{
    TestSupport::TempDirectory folder{"simulator-controller-control"};
    std::ofstream(folder.file("machine.json"))
        << R"({"controllers": [{"model": "Vantis Mundal", "family": "sas", "slot": 1, "serialNumber": "S1", "firmware": "1.0",
             "driver": "fibre", "configurationLock": "somebody",
             "drives": [{"port": "1I", "box": 1, "bay": 1, "size": "300 GB", "type": "sas", "serialNumber": "D1", "model": "TARSEL DG0300"}]}]})";
    Simulator::MachineStore store{folder.file("machine.json")};
    std::string message;
    EXPECT_FALSE(store.load(message));
    EXPECT_NE(message.find("configurationLock"), std::string::npos) << message;
}

} // namespace
