// The emulated storage system's initiator reads: the access list, the server names and the
// host ports logged in to it.
#include "simulator/devices/controllers/InitiatorReplies.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using Simulator::FibrePortDescription;
using Simulator::RemotePortDescription;

RemotePortDescription remote(std::optional<unsigned> controller, const std::string& state = "online")
{
    RemotePortDescription port;
    port.state = state;
    port.controller = controller;
    return port;
}

FibrePortDescription port(std::uint64_t name, const std::string& state, std::vector<RemotePortDescription> remotes)
{
    FibrePortDescription made;
    made.portWwn = name;
    made.state = state;
    made.remotePorts = std::move(remotes);
    return made;
}

// Two adapters of two libraries; controller 1 is reached through three of their ports.
Simulator::Machine fabric()
{
    Simulator::Machine machine;
    machine.fibreLibraries.resize(2);
    machine.fibreLibraries[0].adapters.resize(1);
    machine.fibreLibraries[0].adapters[0].ports = {
        port(0x1000000000000001, "online", {remote(std::nullopt), remote(1)}),
        port(0x1000000000000002, "linkdown", {remote(1)}),
        port(0x1000000000000003, "online", {remote(1, "offline")}),
        port(0x1000000000000004, "online", {remote(2)}),
    };
    machine.fibreLibraries[1].adapters.resize(1);
    machine.fibreLibraries[1].adapters[0].ports = {port(0x2100000000000005, "online", {remote(1), remote(1)})};
    return machine;
}

TEST(InitiatorRepliesTest, OnlinePortsWithAnOnlineRemotePortToTheControllerAreLoggedIn)
{
    const Simulator::Machine machine = fabric();
    EXPECT_EQ(Simulator::loggedInPorts(machine, 1), (std::vector<std::uint64_t>{0x1000000000000001, 0x2100000000000005}));
    EXPECT_EQ(Simulator::loggedInPorts(machine, 2), (std::vector<std::uint64_t>{0x1000000000000004}));
    EXPECT_TRUE(Simulator::loggedInPorts(machine, 0).empty());
}

struct ReadCase {
    const char* what;
    std::uint8_t opcode;
    bool toController;
    std::optional<unsigned> remote;
    std::uint32_t length;
    bool answered;
    std::uint32_t transferred;
    std::vector<std::uint8_t> start;
};

TEST(InitiatorRepliesTest, TheStorageSystemAnswersItsInitiatorReads)
{
    const ReadCase cases[] = {
        {"logged-in header", 0xD8, false, std::nullopt, 8, true, 8, {0, 0, 0, 2, 0, 0, 0, 32}},
        {"logged-in list", 0xD8, false, std::nullopt, 40, true, 40,
         {0, 0, 0, 2, 0, 0, 0, 32, 0x10, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0, 5}},
        {"server names: none", 0xD7, false, std::nullopt, 2048, true, 2048, {0, 0, 0, 0}},
        {"a write is not a read", 0xD8, true, std::nullopt, 8, false, 0, {}},
        {"a remote controller behind a host: no port logs in", 0xD8, false, 0u, 8, true, 8, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a remote controller behind a host: no servers", 0xD7, false, 0u, 2048, true, 2048, {0, 0, 0, 0}},
        {"another opcode", 0x11, false, std::nullopt, 512, false, 0, {}},
    };
    const Simulator::Machine machine = fabric();
    for (const ReadCase& c : cases) {
        std::vector<std::uint8_t> data(c.length, 0xEE);
        const Simulator::LegacyCommand command{c.opcode, c.toController, 0, 1U << 24, 0, data.data(), c.length};
        const std::optional<Simulator::CommandOutcome> outcome =
            Simulator::answerInitiatorRead(machine, Simulator::ControllerPath{1, c.remote}, command);
        ASSERT_EQ(outcome.has_value(), c.answered) << c.what;
        if (!outcome)
            continue;
        EXPECT_EQ(outcome->transferred, c.transferred) << c.what;
        EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(c.start.size())), c.start) << c.what;
    }
}

struct AccessCase {
    const char* what;
    std::vector<std::uint8_t> cdb;
    std::uint32_t length;
    std::uint8_t status;
    std::uint32_t transferred;
};

TEST(InitiatorRepliesTest, TheAccessListIsEmptyWhateverTheCode)
{
    const AccessCase cases[] = {
        {"report with a code", {0x86, 0, 'S', 'T', 'V', 'P', 'R', 'O', 'B', 'E', 0, 0, 0, 8, 0, 0}, 8, 0, 8},
        {"report without a code", {0x86, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, 256, 0, 8},
        {"allocation shorter than the header", {0x86, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0}, 8, 0, 4},
        {"another service action", {0x86, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0}, 8, 2, 0},
        {"a short command block", {0x86, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8, 2, 0},
    };
    for (const AccessCase& c : cases) {
        std::vector<std::uint8_t> data(c.length, 0xEE);
        const Simulator::ScsiCommand command{c.cdb.data(), static_cast<unsigned>(c.cdb.size()), data.data(), c.length, false};
        const Simulator::CommandOutcome outcome = Simulator::answerAccessControlIn(command);
        EXPECT_EQ(outcome.scsiStatus, c.status) << c.what;
        EXPECT_EQ(outcome.transferred, c.transferred) << c.what;
        if (c.transferred >= 4) {
            EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.begin() + 4), (std::vector<std::uint8_t>{0, 0, 0, 4})) << c.what;
        }
    }
}

} // namespace
