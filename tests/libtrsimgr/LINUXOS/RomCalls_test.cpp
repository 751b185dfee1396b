// The system ROM services over the simulated machine's ROM and over ROM images laid out by
// the tests.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "libtrsimgr/LINUXOS/RomCalls.h"
#include "platform/kernel/SystemRomInterface.h"
#include "RomImageHost.h"
#include "support/SimulatedMachine.h"

namespace Rom = Kernel::Rom;

namespace {

constexpr std::uint32_t firstDirectory = 0xE0000;
constexpr std::uint32_t secondDirectory = 0xE0100;
constexpr std::uint32_t firstEntry = 0xE1000;
constexpr std::uint32_t secondEntry = 0xE2000;
constexpr std::uint32_t pciService = 0xE3000;

rominfo_t freshRecord()
{
    rominfo_t info{};
    info.memoryDescriptor = -1;
    return info;
}

} // namespace

TEST(RomCalls, TheSimulatedRomOffersItsServices)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine());
    rominfo_t info = freshRecord();
    ASSERT_EQ(romcall_init(&info, 0), 0);
    EXPECT_EQ(info.evPresent, 1);
    EXPECT_NE(info.int15Entry, nullptr);
    EXPECT_NE(info.evsEntry, nullptr);
    EXPECT_NE(info.pciEntry, nullptr);
    EXPECT_NE(info.pciDataSegment, 0);
    unsigned char signature[6] = {};
    EXPECT_EQ(rom_peek(&info, Rom::MAKER_SIGNATURE_ADDRESS, signature, 6), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(signature), 6), "TARSEL");
    EXPECT_EQ(romcall_fini(&info), 0);
    EXPECT_EQ(info.romBase, nullptr);
    EXPECT_EQ(info.int15Entry, nullptr);
    EXPECT_EQ(info.pciEntry, nullptr);
    EXPECT_EQ(info.evPresent, 1);
    EXPECT_EQ(rom_peek(&info, Rom::MAKER_SIGNATURE_ADDRESS, signature, 6), -1);

    rominfo_t skipping = freshRecord();
    ASSERT_EQ(romcall_init(&skipping, RomSkip::evsService | RomSkip::pciService | RomSkip::int15Handler), 0);
    EXPECT_EQ(skipping.evsEntry, nullptr);
    EXPECT_EQ(skipping.pciEntry, nullptr);
    EXPECT_EQ(skipping.int15Entry, nullptr);
    EXPECT_EQ(skipping.pciDataSegment, 0);
    romcall_fini(&skipping);
}

TEST(RomCalls, TheBypassSwitchIsOnWhenItsValueBeginsWithOne)
{
    struct Case {
        const char* value;
        int result;
    };
    for (const Case& c : {Case{"1", -1}, Case{"10", -1}, Case{"0", 0}, Case{"", 0}}) {
        TestSupport::SimulatedMachine machine(TestSupport::smallMachine(
            std::string(R"(, "system": {"environment": {"REVEVAD_BYPASS_X86_ROM": ")") + c.value + "\"}}"));
        rominfo_t info = freshRecord();
        EXPECT_EQ(romcall_init(&info, 0), c.result) << c.value;
        romcall_fini(&info);
    }
}

TEST(RomCalls, AForeignRomIsRefusedAndLeftUnmapped)
{
    {
        TestSupport::ScratchHostIo noMemory;
        rominfo_t info = freshRecord();
        EXPECT_EQ(romcall_init(&info, 0), -1);
    }
    TrsimgrTest::RomImageHost foreign;
    rominfo_t info = freshRecord();
    EXPECT_EQ(romcall_init(&info, 0), -1);
    EXPECT_EQ(foreign.mappings, 1);
    EXPECT_EQ(foreign.unmappings, 1);
    EXPECT_EQ(info.romBase, nullptr);
    EXPECT_EQ(info.memoryDescriptor, -1);

    TrsimgrTest::RomImageHost withoutVariables;
    withoutVariables.signatures(false);
    info = freshRecord();
    info.evPresent = 1;
    EXPECT_EQ(romcall_init(&info, 0), -1);
    EXPECT_EQ(info.evPresent, 0);
    EXPECT_EQ(withoutVariables.unmappings, 1);
}

TEST(RomCalls, TheDirectoryScanSkipsBrokenHeadersAndAsksTheNextOne)
{
    TrsimgrTest::RomImageHost host;
    host.signatures();
    host.directory(0xD0000, 0xD1000, true); // its byte sum is wrong
    host.directory(firstDirectory, firstEntry);
    host.directory(secondDirectory, secondEntry);
    int brokenCalls = 0;
    host.services[0xD1000] = [&](Rom::Registers&) { ++brokenCalls; };
    host.directoryService(firstEntry, {});
    host.directoryService(secondEntry, {{Rom::PCI_SERVICE, pciService}});
    host.services[pciService] = [](Rom::Registers& registers) {
        registers.eax = 0;
        registers.es = 0xF000;
    };
    rominfo_t info = freshRecord();
    ASSERT_EQ(romcall_init(&info, RomSkip::evsService), 0);
    EXPECT_EQ(brokenCalls, 0);
    EXPECT_EQ(info.pciEntry, romAddress(&info, pciService));
    EXPECT_EQ(info.pciDataSegment, 0xF000);
    romcall_fini(&info);
}

TEST(RomCalls, ADirectoryEntryOutsideTheAreaEndsTheSearch)
{
    TrsimgrTest::RomImageHost host;
    host.signatures();
    host.directory(firstDirectory, 0x100000);
    host.directory(secondDirectory, secondEntry);
    host.directoryService(secondEntry, {{Rom::PCI_SERVICE, pciService}});
    rominfo_t info = freshRecord();
    ASSERT_EQ(romcall_init(&info, 0), 0);
    EXPECT_EQ(info.pciEntry, nullptr);
    EXPECT_EQ(host.calls, 0);
    romcall_fini(&info);
}

TEST(RomCalls, TheInt15HandlerIsTakenOnlyInsideTheRomArea)
{
    struct Case {
        std::uint16_t segment;
        std::uint16_t offset;
        std::uint32_t physical; // 0: refused
    };
    for (const Case& c : {Case{0xF000, 0xF859, 0xFF859}, Case{0xA000, 0, 0xA0000}, Case{0x0070, 0x0100, 0},
                          Case{0x9FFF, 0x000F, 0}}) {
        TrsimgrTest::RomImageHost host;
        host.signatures();
        host.int15Vector(c.segment, c.offset);
        rominfo_t info = freshRecord();
        ASSERT_EQ(romcall_init(&info, 0), 0);
        EXPECT_EQ(info.int15Entry, c.physical == 0 ? nullptr : romAddress(&info, c.physical)) << c.segment;
        romcall_fini(&info);
    }
}

// A ROM image with the maker's signatures, mapped for the test.
class MappedRomImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.signatures();
        ASSERT_EQ(romcall_init(&info, 0), 0);
    }
    void TearDown() override { romcall_fini(&info); }

    TrsimgrTest::RomImageHost host;
    rominfo_t info = freshRecord();
};

TEST_F(MappedRomImage, PeeksStayInsideTheArea)
{
    unsigned char bytes[32] = {};
    EXPECT_EQ(rom_peek(&info, 0x9FFFF, bytes, 1), -1);
    EXPECT_EQ(rom_peek(&info, 0xFFFF0, bytes, 32), -1);
    EXPECT_EQ(rom_peek(&info, 0xFFFF0, bytes, 16), 0);
    EXPECT_EQ(rom_peek(&info, 0xA0000, bytes, -1), -1);
}

TEST_F(MappedRomImage, ACallAnswersAhNegatedWhenTheCarryIsSet)
{
    void* entry = romAddress(&info, pciService);
    host.services[pciService] = [](Rom::Registers& registers) {
        registers.eax = 0x8600;
        registers.eflags = registers.ecx;
    };
    Rom::Registers registers{};
    registers.ecx = Rom::CARRY_FLAG;
    EXPECT_EQ(do_rom_call(&info, &registers, entry, Rom::CALL_FAR), -0x86);
    registers = {};
    EXPECT_EQ(do_rom_call(&info, &registers, entry, Rom::CALL_FAR), 0x86);
    EXPECT_EQ(do_rom_call(&info, &registers, romAddress(&info, secondEntry), Rom::CALL_FAR), -1); // nothing there
    host.privileged = false;
    const int calls = host.calls;
    EXPECT_EQ(do_rom_call(&info, &registers, entry, Rom::CALL_FAR), -1);
    EXPECT_EQ(host.calls, calls);
}
