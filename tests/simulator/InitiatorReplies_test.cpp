// The emulated storage system's initiator reads: the access list, the server names and the
// host ports logged in to it.
#include "simulator/devices/controllers/InitiatorReplies.h"

#include "simulator/devices/controllers/AccessListReplies.h"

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

using InitiatorRead = Simulator::CommandOutcome (*)(const Simulator::Machine&, const Simulator::ControllerPath&,
                                                    const Simulator::LegacyCommand&);

struct ReadCase {
    const char* what;
    InitiatorRead read;
    std::optional<unsigned> remote;
    std::uint32_t length;
    std::uint32_t transferred;
    std::vector<std::uint8_t> start;
};

TEST(InitiatorRepliesTest, TheStorageSystemAnswersItsInitiatorReads)
{
    const ReadCase cases[] = {
        {"logged-in header", Simulator::loggedInDevices, std::nullopt, 8, 8, {0, 0, 0, 2, 0, 0, 0, 32}},
        {"logged-in list", Simulator::loggedInDevices, std::nullopt, 40, 40,
         {0, 0, 0, 2, 0, 0, 0, 32, 0x10, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0, 5}},
        {"server names: none", Simulator::readServerNames, std::nullopt, 2048, 2048, {0, 0, 0, 0}},
        {"a remote controller behind a host: no port logs in", Simulator::loggedInDevices, 0u, 8, 8, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a remote controller behind a host: no servers", Simulator::readServerNames, 0u, 2048, 2048, {0, 0, 0, 0}},
    };
    const Simulator::Machine machine = fabric();
    for (const ReadCase& c : cases) {
        std::vector<std::uint8_t> data(c.length, 0xEE);
        const Simulator::LegacyCommand command{0, false, 0, 1U << 24, 0, data.data(), c.length};
        const Simulator::CommandOutcome outcome = c.read(machine, Simulator::ControllerPath{1, c.remote}, command);
        EXPECT_EQ(outcome.transferred, c.transferred) << c.what;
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
        const Simulator::CommandOutcome outcome = Simulator::answerAccessControlIn(Simulator::ControllerDescription{}, command);
        EXPECT_EQ(outcome.scsiStatus, c.status) << c.what;
        EXPECT_EQ(outcome.transferred, c.transferred) << c.what;
        if (c.transferred >= 4) {
            EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.begin() + 4), (std::vector<std::uint8_t>{0, 0, 0, 4})) << c.what;
        }
    }
}

// A storage system presenting selectively: one initiator granted logical drives 0 and 2, one
// granted all, one unnamed.
Simulator::ControllerDescription presenting()
{
    Simulator::ControllerDescription controller;
    controller.driver = "fibre";
    controller.presentation.selective = true;
    Simulator::PresentedInitiatorDescription some;
    some.portWwn = 0x1000000000000001;
    some.connectionName = "DBHOST1";
    some.logicalDrives = {0, 2};
    some.hostMode = "Linux";
    Simulator::PresentedInitiatorDescription all;
    all.portWwn = 0x2100000000000005;
    all.connectionName = "A-NAME-LONGER-THAN-SIXTEEN";
    all.allLogicalDrives = true;
    Simulator::PresentedInitiatorDescription unnamed;
    unnamed.portWwn = 0x1000000000000003;
    unnamed.logicalDrives = {1};
    controller.presentation.initiators = {some, all, unnamed};
    return controller;
}

TEST(InitiatorRepliesTest, ASelectiveStorageSystemReportsItsAccessListOnlyWithoutACode)
{
    const Simulator::ControllerDescription controller = presenting();
    std::vector<std::uint8_t> cdb = {0x86, 0, 'S', 'T', 'V', 'P', 'R', 'O', 'B', 'E', 0, 0, 1, 0, 0, 0};
    std::vector<std::uint8_t> data(256, 0xEE);
    Simulator::ScsiCommand command{cdb.data(), static_cast<unsigned>(cdb.size()), data.data(), 256, false};
    EXPECT_EQ(Simulator::answerAccessControlIn(controller, command).scsiStatus, 2) << "an access code is refused";
    std::fill(cdb.begin() + 2, cdb.begin() + 10, 0);
    const Simulator::CommandOutcome outcome = Simulator::answerAccessControlIn(controller, command);
    ASSERT_EQ(outcome.scsiStatus, 0);
    // Header, then pages of 32 bytes and 20 per logical unit: 72 + 32 + 52.
    const std::uint32_t pages = 72 + 32 + 52;
    EXPECT_EQ(outcome.transferred, 8 + pages);
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.begin() + 4), (std::vector<std::uint8_t>{0, 0, 0, 4 + pages}));
    const struct {
        std::size_t page;
        std::uint8_t code;
        std::uint8_t length;
        std::uint8_t nameEnd;
    } expected[] = {{8, 0x00, 68, 0x01}, {8 + 72, 0x01, 28, 0x05}, {8 + 104, 0x00, 48, 0x03}};
    for (const auto& page : expected) {
        EXPECT_EQ(data[page.page], page.code) << page.page;
        EXPECT_EQ(data[page.page + 3], page.length) << page.page;
        EXPECT_EQ(data[page.page + 5], 0x01) << "a TransportID";
        EXPECT_EQ(data[page.page + 8], 0x00) << "of Fibre Channel";
        EXPECT_EQ(data[page.page + 16], page.code == 0x01 ? 0x21 : 0x10) << page.page;
        EXPECT_EQ(data[page.page + 23], page.nameEnd) << page.page;
    }
    // Logical drive 2 of the first page, flat space addressed in the LUN and default LUN.
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin() + 8 + 52 + 4, data.begin() + 8 + 52 + 6), (std::vector<std::uint8_t>{0x40, 2}));
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin() + 8 + 52 + 12, data.begin() + 8 + 52 + 14), (std::vector<std::uint8_t>{0x40, 2}));
}

TEST(InitiatorRepliesTest, HostModesAndTheInitiatorsModesAreReported)
{
    const Simulator::ControllerDescription controller = presenting();
    std::vector<std::uint8_t> cdb = {0x86, 0x18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0};
    std::vector<std::uint8_t> data(4096, 0xEE);
    Simulator::ScsiCommand command{cdb.data(), static_cast<unsigned>(cdb.size()), data.data(), 4096, false};
    Simulator::CommandOutcome outcome = Simulator::answerAccessControlIn(controller, command);
    ASSERT_EQ(outcome.scsiStatus, 0);
    EXPECT_EQ(outcome.transferred, 8 + 20 * Simulator::hostModeNames().size());
    EXPECT_EQ(data[8 + 20], 2) << "modes are numbered from 1";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&data[8 + 4])), "Default") << "the first mode";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&data[8 + 20 + 4])), "Windows");
    cdb[1] = 0x19;
    outcome = Simulator::answerAccessControlIn(controller, command);
    ASSERT_EQ(outcome.scsiStatus, 0);
    EXPECT_EQ(outcome.transferred, 8 + 3 * 40u) << "a record for every initiator of the access list";
    EXPECT_EQ(data[3], 4 + 3 * 40);
    EXPECT_EQ(data[8], 3) << "Linux";
    EXPECT_EQ(data[8 + 8], 0x10);
    EXPECT_EQ(data[8 + 15], 0x01);
    EXPECT_EQ(data[8 + 40], 1) << "an initiator without a host mode has Default";
    EXPECT_EQ(data[8 + 80], 1);
    cdb[2] = 'X';
    EXPECT_EQ(Simulator::answerAccessControlIn(controller, command).scsiStatus, 2) << "an access code is refused";
}

TEST(InitiatorRepliesTest, TheServerNamesAreTheNamedInitiatorsOfTheAccessList)
{
    Simulator::Machine machine = fabric();
    machine.controllers = {Simulator::ControllerDescription{}, presenting()};
    std::vector<std::uint8_t> data(2048, 0xEE);
    const Simulator::LegacyCommand command{0xD7, false, 0, 0, 0, data.data(), 2048};
    ASSERT_EQ(Simulator::readServerNames(machine, Simulator::ControllerPath{1, std::nullopt}, command).transferred, 2048u);
    EXPECT_EQ(data[0], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&data[2])), "DBHOST1");
    EXPECT_EQ(data[2 + 16], 0x10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&data[34]), 16), "A-NAME-LONGER-TH") << "cut at 16 characters";
    EXPECT_EQ(data[34 + 23], 0x05);
    EXPECT_EQ(data[66], 0) << "no third entry";
}

} // namespace
