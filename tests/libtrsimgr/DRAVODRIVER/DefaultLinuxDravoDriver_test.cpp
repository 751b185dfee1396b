// The CSMI driver's control node and adapters over simulated machines: which node it opens,
// which controller numbers are adapters, the adapter's name, host record and presence, and raw
// CSMI requests whose header the driver rewrites.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "DRAVODRIVER/CsmiFixture.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "platform/kernel/CsmiInterface.h"

using namespace ReveVad;
namespace Csmi = Kernel::Csmi;
using CsmiTest::bareAdapter;
using CsmiTest::CsmiDriverOn;

namespace {

// A record's text field may fill its whole array without a terminating zero, so the search for the
// end is limited to the field's size.
std::string textOf(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

} // namespace

TEST(DefaultLinuxDravoDriver, TheLsiDriverOpensTheNewerControlNodeElseTheOlderOne)
{
    struct Case {
        std::string machine;
        bool ok;
        const char* opened;
    };
    for (const Case& c : {Case{bareAdapter(R"(, "controlNode": "mpt2ctl")"), true, "/dev/mpt2ctl"},
                          Case{bareAdapter(R"(, "controlNode": "mptctl")"), true, "/dev/mptctl"},
                          Case{TestSupport::smallMachine(), false, nullptr}}) {
        CsmiDriverOn<> on(c.machine);
        EXPECT_EQ(on.ok, c.ok) << c.opened;
        // The last entry is the node the driver settled on. Other nodes may have been tried before
        // it, so the rest of the list is not checked.
        const std::vector<std::string>& opened = on.machine.host().opened;
        if (c.opened != nullptr) {
            EXPECT_EQ(opened.back(), c.opened);
        }
    }
}

TEST(DefaultLinuxDravoDriver, OnlyHostBusAdaptersWithFlagsAboveEightAndAGoodConfigurationAreFound)
{
    struct Case {
        const char* fields;
        std::size_t adapters;
    };
    // Flags must be greater than 8, so 8 gives no adapter and 9 gives one. Another controller
    // class or a configuration that returns an error also rules an adapter out, while the
    // controller number 255 does not.
    for (const Case& c : {Case{R"(, "flags": 8)", 0}, Case{R"(, "flags": 9)", 1}, Case{R"(, "controllerClass": 4)", 0},
                          Case{R"(, "configurationReturnCode": 1)", 0}, Case{R"(, "controllerNumber": 255)", 1}}) {
        CsmiDriverOn<> on(bareAdapter(c.fields));
        EXPECT_EQ(on.discover(ObjectType::hostController).size(), c.adapters) << c.fields;
        // Asked for CSMI devices, the driver itself finds none. They are found by asking an
        // adapter.
        EXPECT_TRUE(on.discover(ObjectType::csmiDevice).empty());
    }
}

TEST(DefaultLinuxDravoDriver, TheAdapterTellsItsNameHostRecordAndPresence)
{
    CsmiDriverOn<> on;
    ManageableDevice* adapter = on.adapter();
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(on.discoverer->identifier(), "DefaultDravoDriver");
    EXPECT_EQ(adapter->classType(), ObjectType::hostScsi);
    const std::string name = adapter->identifier();
    // rfind with position 0 tests just the start of the text. The end is checked on the next line,
    // and what stands between is left open.
    EXPECT_EQ(name.rfind("Dravo HBA ", 0), 0u);
    EXPECT_EQ(name.substr(name.size() - 2), " 0");
    REVEVAD_OBJECT_INFO object{};
    EXPECT_EQ(adapter->funcGetObjInfo(0, &object, nullptr), Result::success);
    EXPECT_EQ(+object.capabilities, 9u);
    REVEVAD_HOST_DEVICE_INFO host{};
    // A value the driver would not produce by chance. It must survive the request, which shows
    // that the driver leaves this field alone instead of clearing the record first.
    host.classCode = 0x123456;
    EXPECT_EQ(adapter->funcGetObjInfo(0, &host, nullptr), Result::success);
    EXPECT_EQ(+host.busType, BusType::pci);
    EXPECT_EQ(+host.slotKind, 1u);
    EXPECT_EQ(+host.slotNumber, 7u);
    EXPECT_EQ(+host.pciDomain, 0xFFFFu);
    EXPECT_EQ(+host.pciBus, 10u);
    EXPECT_EQ(+host.pciDevice, 0u);
    EXPECT_EQ(+host.pciFunction, 1u);
    EXPECT_EQ(+host.vendorId, 0x1000u);
    EXPECT_EQ(+host.deviceId, 0x3D21u);
    EXPECT_EQ(+host.boardId, 0x10003D21u);
    EXPECT_EQ(+host.classCode, 0x123456u); // left as it came
    EXPECT_EQ(textOf(host.serialNumber, sizeof host.serialNumber), "P4123ABC");
    EXPECT_EQ(textOf(host.firmwareVersion, sizeof host.firmwareVersion), "1.27-0.0");
    EXPECT_EQ(textOf(host.optionRomVersion, sizeof host.optionRomVersion), "7.21-0.0");
    EXPECT_EQ(+host.bladeSlot, 0xFFu);
    EXPECT_EQ(+host.driverKind, DriverKind::dravoDriver);
    // Starts from 1, so the 0 below must have been written by the request.
    REVEVAD_PRESENCE_INFO presence{1};
    EXPECT_EQ(adapter->funcGetObjInfo(0, &presence, nullptr), Result::success);
    EXPECT_EQ(+presence.absent, 0);
    // From here on the simulated machine refuses this control code. The presence request still
    // succeeds, because a controller that does not answer is reported as absent and not as an
    // error.
    on.machine.host().refused.insert(Csmi::GET_CONTROLLER_STATUS);
    EXPECT_EQ(adapter->funcGetObjInfo(0, &presence, nullptr), Result::success);
    EXPECT_EQ(+presence.absent, 1);
    // The refusals add up, so the status code stays refused too. The host record depends on the
    // configuration, and unlike presence it fails when that cannot be read.
    on.machine.host().refused.insert(Csmi::GET_CONTROLLER_CONFIGURATION);
    // Emptied first, as the successful request above had filled it. The slot number of 0 then
    // shows that a failed request writes none.
    host = {};
    EXPECT_EQ(adapter->funcGetObjInfo(0, &host, nullptr), Result::commandFailed);
    EXPECT_EQ(+host.slotNumber, 0u);
}

TEST(DefaultLinuxDravoDriver, AFailedAdapterIsAbsent)
{
    CsmiDriverOn<> on(bareAdapter(R"(, "status": "failed")"));
    // A failed controller is still found as an adapter. Its state shows in the presence record
    // alone.
    ASSERT_NE(on.adapter(), nullptr);
    REVEVAD_PRESENCE_INFO presence{0};
    EXPECT_EQ(on.adapter()->funcGetObjInfo(0, &presence, nullptr), Result::success);
    EXPECT_EQ(+presence.absent, 1);
}

TEST(DefaultLinuxDravoDriver, ARawRequestReachesTheAdapterWhateverItsHeaderSaid)
{
    CsmiDriverOn<> on;
    ASSERT_NE(on.adapter(), nullptr);
    Csmi::ControllerStatusBuffer status{};
    // Every number here is one the driver must not rely on: the length, the time-out and the
    // controller number are checked below to have been replaced by the driver's own.
    status.header = {99, 5, 0x1234, 1, 7, {}};
    REVEVAD_CSMI_REQUEST request{&status, sizeof status, 0xFFFFFFFF};
    EXPECT_EQ(on.adapter()->funcControlObjInfo(Csmi::GET_CONTROLLER_STATUS, &request, nullptr), Result::success);
    EXPECT_EQ(+request.returnCode, Csmi::SUCCESS);
    EXPECT_EQ(+status.header.controllerNumber, 0u);
    EXPECT_EQ(+status.header.length, sizeof status);
    EXPECT_EQ(+status.header.timeout, Csmi::TIMEOUT_SECONDS);

    // A refused ioctl: its failure, with the header's return code as it stood.
    on.machine.host().refused.insert(Csmi::GET_CONTROLLER_STATUS);
    // The successful call above changed the header, so the mark is set again. Coming back in the
    // request, it shows that the return code is read from the header even when the ioctl fails.
    status.header.returnCode = 0x1234;
    EXPECT_EQ(on.adapter()->funcControlObjInfo(Csmi::GET_CONTROLLER_STATUS, &request, nullptr), Result::commandFailed);
    EXPECT_EQ(+request.returnCode, 0x1234u);
    // A buffer too short for the header is not sent and not written.
    std::uint8_t shortBuffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Asks with the configuration code, which is not refused on this machine, so the failure comes
    // from the length of 8 bytes and not from the ioctl.
    REVEVAD_CSMI_REQUEST tooShort{shortBuffer, sizeof shortBuffer, 0};
    EXPECT_EQ(on.adapter()->funcControlObjInfo(Csmi::GET_CONTROLLER_CONFIGURATION, &tooShort, nullptr),
              Result::commandFailed);
    EXPECT_EQ(shortBuffer[0], 1);
}

TEST(DefaultLinuxDravoDriver, OnlyAnSspWriteGoesOutWithTheWriteDirection)
{
    CsmiDriverOn<> on;
    ASSERT_NE(on.adapter(), nullptr);
    // Neither 0 nor 1, so a request that never reached the ioctl would not pass for either
    // direction.
    std::uint16_t direction = 0xFFFF;
    // The hook looks at the header as it arrives at the machine, after the driver has rewritten
    // it.
    on.machine.host().onIoctl = [&](unsigned long code, void* argument) {
        direction = static_cast<Csmi::IoctlHeader*>(argument)->direction;
        (void)code;
    };
    struct Case {
        std::uint32_t code;
        std::uint32_t flags;
        std::uint16_t direction;
    };
    // The flags count for SSP requests alone. The last case has the write flag's value at the same
    // place in an SMP buffer and still goes out with direction 0.
    for (const Case& c : {Case{Csmi::SSP_PASSTHROUGH, Csmi::SSP_WRITE, 1}, Case{Csmi::SSP_PASSTHROUGH, Csmi::SSP_READ, 0},
                          Case{Csmi::SSP_PASSTHROUGH, Csmi::SSP_UNSPECIFIED, 0}, Case{Csmi::SMP_PASSTHROUGH, Csmi::SSP_WRITE, 0}}) {
        std::vector<std::uint8_t> buffer(Csmi::SSP_ALLOCATION_EXTRA + 2100, 0);
        reinterpret_cast<Csmi::SspPassthroughBuffer*>(buffer.data())->flags = c.flags;
        // The caller's own direction is 5, which no case expects, so the driver must have
        // overwritten it.
        reinterpret_cast<Csmi::IoctlHeader*>(buffer.data())->direction = 5;
        REVEVAD_CSMI_REQUEST request{buffer.data(), static_cast<std::uint32_t>(buffer.size()), 0};
        // The result is ignored because a zeroed command need not succeed. The outgoing header is
        // what matters.
        on.adapter()->funcControlObjInfo(c.code, &request, nullptr);
        EXPECT_EQ(direction, c.direction) << c.code << " " << c.flags;
    }
}
