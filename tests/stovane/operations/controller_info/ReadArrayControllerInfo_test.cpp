/*
 * Runs the array controller information read against a stub in place of the hardware and checks
 * which commands go out, what is published on the controller and how a read that gives nothing is
 * recorded. A test scripts replies on a ControllerStub by handle and opcode, builds a
 * ControllerTree, publishes any attribute the read depends on, and then calls readController. The
 * stub keeps a log of what was sent, and the controller carries the outcome as attributes, private
 * attributes and unread marks. Commands a test leaves unscripted are still answered with success,
 * so each test scripts just the replies it is about. The identify reply steers everything after
 * it, which is why so many tests start by shaping that record.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "core/OperationContext.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "operations/controller_info/ReadArrayControllerInfo.h"
#include "operations/framework/UnreadInformation.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/ReadsTree.h"

namespace {

namespace Names = Interface::StorageMod::ArrayController;
namespace Result = Interface::MAVEMod::OperationReturn;
using ReadsTest::Bytes;
using ReadsTest::CONTROLLER_HANDLE;
using ReadsTest::ControllerStub;
using ReadsTest::ControllerTree;
using ReadsTest::textOf;

// The same opcodes script the stub's replies, appear in its log of sent commands and name a read
// in the unread marks, so one constant ties all three together.
constexpr std::uint8_t IDENTIFY = 0x11;
constexpr std::uint8_t CONFIGURATION = 0x50;
constexpr std::uint8_t SUBSYSTEM = 0x66;
constexpr std::uint8_t REDUNDANT = 0x82;
constexpr std::uint8_t CACHE = 0xC1;
constexpr std::uint8_t PARAMETERS = 0x64;
constexpr std::uint8_t SURFACE = 0x70;
constexpr std::uint8_t MNP = 0x72;

// Goes through the controller's PerformOperation with a new operation each time. When a test reads
// twice, whatever carries over between the reads therefore lives in the controller and the stub,
// not in the operation.
Core::OperationReturn readController(Schema::ArrayController& controller, bool reenumeration = false)
{
    Common::shared_ptr<Core::DeviceOperation> operation(new Operations::ReadArrayControllerInfo);
    operation->SetOperationContext(Common::shared_ptr<Core::OperationContext>(new Core::OperationContext(
        reenumeration ? Core::OperationContext::MODE_REENUMERATION : Core::OperationContext::MODE_NORMAL)));
    return controller.PerformOperation(operation);
}

// Leaves every other field zero, so no flag in the record sets off extra behaviour. A nonzero
// count makes the read probe logical drive configurations; 0xFF is special, as it hands the count
// over to the extended field, which stays 0 here.
IDENTIFY_CONTROLLER identifyWith(std::uint8_t logicalDrives)
{
    IDENTIFY_CONTROLLER identify{};
    identify.bConfiguredLogicalDrives = logicalDrives;
    return identify;
}

// The conversation: which commands a controller is sent, by name, location and family.
struct ConversationCase {
    const char* name;
    const char* controllerName;
    // Null stands for a controller that has no location, a case the read must handle as well as
    // local and remote.
    const char* location;
    // The whole log is compared with this list, so an additional, missing or reordered command
    // fails the case.
    std::vector<std::uint8_t> opcodes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
// instead of the raw bytes of the struct. It has to stay in the namespace of the type it prints.
void PrintTo(const ConversationCase& c, std::ostream* out) { *out << c.name; }

class ConversationTest : public ::testing::TestWithParam<ConversationCase> {};

// No reply is scripted, so the name and the location alone decide what is sent.
TEST_P(ConversationTest, SendsTheCommandsOfItsKindInOrder)
{
    const ConversationCase& c = GetParam();
    ControllerStub stub;
    ControllerTree tree(c.controllerName, c.location);
    const Core::OperationReturn result = readController(*tree.controller);
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(stub.opcodes(), c.opcodes);
}

// Identify, subsystem and cache go to each kind but the generic one. A local controller then gets
// parameters, surface and MNP; a remote one gets the redundancy command between subsystem and
// cache instead; with no location nothing is added. The family removes MNP in one case, while a
// name outside the table is treated like the full local conversation. GoogleTest builds test names
// from the name field, so it must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ConversationTest,
    ::testing::Values(
        ConversationCase{"Local", Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, Names::ATTR_VALUE_LOCATION_LOCAL,
                         {IDENTIFY, SUBSYSTEM, CACHE, PARAMETERS, SURFACE, MNP}},
        ConversationCase{"Remote", Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, Names::ATTR_VALUE_LOCATION_REMOTE,
                         {IDENTIFY, SUBSYSTEM, REDUNDANT, CACHE}},
        ConversationCase{"NoLocation", Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, nullptr, {IDENTIFY, SUBSYSTEM, CACHE}},
        ConversationCase{"KestovFamilyGetsNoMonitoringStatus", Names::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS,
                         Names::ATTR_VALUE_LOCATION_LOCAL, {IDENTIFY, SUBSYSTEM, CACHE, PARAMETERS, SURFACE}},
        ConversationCase{"NameOutsideTheFamilyTable", "ATTR_VALUE_CONTROLLER_NAME_UNHEARD_OF", Names::ATTR_VALUE_LOCATION_LOCAL,
                         {IDENTIFY, SUBSYSTEM, CACHE, PARAMETERS, SURFACE, MNP}},
        ConversationCase{"Generic", Names::ATTR_VALUE_CONTROLLER_NAME_GENERIC, Names::ATTR_VALUE_LOCATION_LOCAL, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Not being recognised is an outcome, not an error: no command is sent, yet the operation
// succeeds, and the problem shows in the state, the status and the firmware family, the last of
// these as a private attribute.
TEST(ReadArrayControllerInfo, AGenericControllerIsNotRecognisedAndTheReadSucceeds)
{
    ControllerStub stub;
    ControllerTree tree(Names::ATTR_VALUE_CONTROLLER_NAME_GENERIC);
    EXPECT_TRUE(readController(*tree.controller).IsSuccess());
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CONTROLLER_STATE), Names::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_RECOGNIZED);
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_STATUS), Names::ATTR_VALUE_STATUS_NOT_OK);
    EXPECT_EQ(ReadsTest::privateText(*tree.controller, Names::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY),
              Names::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN);
}

// The version is matched as text, not as a number: "2.040" would equal "2.04" if both were parsed,
// yet it must not ask for an upgrade.
TEST(ReadArrayControllerInfo, FirmwareTwoPointZeroFourOfTheWaldrimontModelsNeedsAnUpgrade)
{
    const struct {
        const char* firmware;
        bool upgrade;
    } cases[] = {{"2.04", true}, {"2.040", false}, {"2.05", false}};
    for (const auto& c : cases) {
        ControllerStub stub;
        ControllerTree tree(Names::ATTR_VALUE_CONTROLLER_NAME_GLOTT);
        ReadsTest::publish(*tree.controller, Names::ATTR_NAME_FIRMWARE_VERSION, c.firmware);
        EXPECT_TRUE(readController(*tree.controller).IsSuccess());
        // A controller with nothing wrong ends the read without a state attribute, so its mere
        // presence tells the upgrade case from the others.
        EXPECT_EQ(tree.controller->HasAttribute(Names::ATTR_NAME_CONTROLLER_STATE), c.upgrade) << c.firmware;
        // MNP is the last command of a local conversation; seeing it once shows that the upgrade
        // state does not cut the read short.
        EXPECT_EQ(stub.sentWith(MNP).size(), 1U) << c.firmware;
    }
}

// The advice to update the firmware before surface analysis runs beside writes to mirrored
// volumes, for a controller whose name and firmware call for it: the cache-size mapping gives
// it with a cache board, or without one when the identify reply sets the split-cache bit; a
// cache status that could not be read leaves it to the name and firmware alone.
TEST(ReadArrayControllerInfo, TheSurfaceAnalysisFirmwareAdviceComesWithTheCacheSizes)
{
    // Bit 13 of dwEvenMoreControllerFlags, that is 0x2000.
    constexpr std::uint32_t SPLIT_CACHE = 1U << 13;
    CACHE_CONFIG_STATUS board{};
    board.bBoardPresent = 1;
    const struct {
        const char* name;
        ReadsTest::StubReply cache;
        std::uint32_t identifyFlags;
        // Empty means that the private attribute must be absent, not that it holds an empty text.
        std::optional<std::string> advice;
    } cases[] = {
        {"a cache board", ReadsTest::StubReply::of(ReadsTest::bytesOf(board)), 0,
         Names::ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE},
        {"no board", ReadsTest::StubReply::of(Bytes(512, 0)), 0, std::nullopt},
        {"no board, a split cache", ReadsTest::StubReply::of(Bytes(512, 0)), SPLIT_CACHE,
         Names::ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE},
        {"a cache status cut short", ReadsTest::StubReply::underrun(4), 0,
         Names::ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE},
        {"a cache status refused", ReadsTest::StubReply::checkCondition(5, 0x20), 0,
         Names::ATTR_VALUE_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE_TRUE},
    };
    for (const auto& c : cases) {
        ControllerStub stub;
        ControllerTree tree(Names::ATTR_VALUE_CONTROLLER_NAME_QUORVEL);
        // The model and this firmware version together call for the advice, so what varies between
        // the cases is the cache reply and the identify flag. Changing either would make the cases
        // that expect the advice fail for an unrelated reason.
        ReadsTest::publish(*tree.controller, Names::ATTR_NAME_FIRMWARE_VERSION, "3.6");
        IDENTIFY_CONTROLLER identify = identifyWith(0);
        identify.dwEvenMoreControllerFlags = c.identifyFlags;
        stub.answer(CONTROLLER_HANDLE, IDENTIFY, ReadsTest::bytesOf(identify));
        stub.answer(CONTROLLER_HANDLE, CACHE, c.cache);
        // The result is not checked because the cases differ in it by design: a refused command
        // ends the conversation, while a reply that is cut short does not.
        readController(*tree.controller);
        EXPECT_EQ(ReadsTest::privateText(*tree.controller, Names::ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE), c.advice)
            << c.name;
    }
}

// The state is planted by hand as if an earlier read had found it. The default replies give no
// cause for a state, so one that is still there afterwards could only be the old one.
TEST(ReadArrayControllerInfo, AStartingReadClearsTheStateOfTheLastOne)
{
    ControllerStub stub;
    ControllerTree tree;
    tree.controller->addControllerState(Names::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM);
    EXPECT_TRUE(readController(*tree.controller).IsSuccess());
    EXPECT_FALSE(tree.controller->HasAttribute(Names::ATTR_NAME_CONTROLLER_STATE));
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_STATUS), Names::ATTR_VALUE_STATUS_OK);
}

// A recount sends no commands and so could not find an old state again; clearing it, as a normal
// read does, would lose it. That is why the planted cache problem has to survive here.
TEST(ReadArrayControllerInfo, AReenumerationOnlyRecountsAndSendsNothing)
{
    ControllerStub stub;
    ControllerTree tree;
    tree.controller->addControllerState(Names::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM);
    EXPECT_TRUE(readController(*tree.controller, true).IsSuccess());
    EXPECT_TRUE(stub.tolk.empty());
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CONTROLLER_STATE),
              Names::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM);
    // The tree holds no logical drives or arrays below the controller. The counts are published as
    // "0" all the same rather than left out.
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT), "0");
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CACHE_ARRAY_COUNT), "0");
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT), "0");
}

// The failure is put on the second command, so that the log can show both that the conversation
// had begun and that it stopped there.
TEST(ReadArrayControllerInfo, AFailedCommandEndsTheConversationAndIsReported)
{
    const struct {
        const char* what;
        ReadsTest::StubReply reply;
        // Tells which detail the result must carry: a transport failure gives the low-level
        // status, a check condition the SCSI status. The two exclude each other, so the test
        // checks that the other one is absent.
        bool lowLevel;
    } cases[] = {{"check condition", ReadsTest::StubReply::checkCondition(5, 0x20), false},
                 {"transport", ReadsTest::StubReply::transportFailure(0x80000009), true}};
    for (const auto& c : cases) {
        ControllerStub stub;
        ControllerTree tree;
        stub.answer(CONTROLLER_HANDLE, SUBSYSTEM, c.reply);
        const Core::OperationReturn result = readController(*tree.controller);
        EXPECT_FALSE(result.IsSuccess()) << c.what;
        EXPECT_EQ(result.HasAttribute(Result::ATTR_NAME_LOW_LEVEL_STATUS), c.lowLevel) << c.what;
        EXPECT_EQ(result.HasAttribute(Result::ATTR_NAME_SCSI_STATUS), !c.lowLevel) << c.what;
        EXPECT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{IDENTIFY, SUBSYSTEM})) << c.what;
        // No state had been found before the failure, so the communication error takes the place
        // of one.
        EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CONTROLLER_STATE),
                  Names::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR)
            << c.what;
    }
}

// A state the reads found stays after a later read fails, as the checks of the controller's use
// rest on it; the failed conversation is marked apart, until a read goes through whole.
TEST(ReadArrayControllerInfo, AStateFoundBeforeAFailedReadStaysAndTheFailureIsMarked)
{
    // Cache is read before surface, so the cache problem is already on the controller when the
    // surface command fails. The communication error must not replace it, in contrast to a failure
    // that finds no state set.
    ControllerStub stub;
    ControllerTree tree;
    CACHE_CONFIG_STATUS cache{};
    // These flags together with a nonzero disable code are what makes the cache mapping report a
    // cache problem.
    cache.dwCacheFlags = 0x06;
    cache.wCacheDisableCode = 17;
    stub.answer(CONTROLLER_HANDLE, CACHE, ReadsTest::bytesOf(cache));
    stub.fail(CONTROLLER_HANDLE, SURFACE);
    EXPECT_FALSE(readController(*tree.controller).IsSuccess());
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CONTROLLER_STATE),
              Names::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM);
    EXPECT_TRUE(tree.controller->HasPrivateAttribute(Names::ATTR_NAME_INFORMATION_READ_FAILED));
    // Replaces the scripted failure on the same stub. The cache reply stays scripted, so the
    // second read clears the state at its start and then finds the same problem again, while the
    // failure mark does not come back.
    stub.answer(CONTROLLER_HANDLE, SURFACE, ReadsTest::Bytes(sizeof(SURFACE_STATUS), 0));
    EXPECT_TRUE(readController(*tree.controller).IsSuccess());
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CONTROLLER_STATE),
              Names::ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM);
    EXPECT_FALSE(tree.controller->HasPrivateAttribute(Names::ATTR_NAME_INFORMATION_READ_FAILED));
}

// A read whose reply gives nothing publishes nothing from it and is marked on the controller
// with why; only a failed send ends the conversation, whose later reads are marked not sent.
struct UnreadCase {
    const char* name;
    ReadsTest::StubReply reply;
    Operations::ReadFault fault;
    // Also the expected success of the whole operation: a reply that was cut short or not valid
    // leaves the read successful, a failed send does not.
    bool conversationGoesOn;
};

void PrintTo(const UnreadCase& c, std::ostream* out) { *out << c.name; }

// Claims a total length of 70000 bytes, which the reply does not hold, so the record must be
// turned down. The delay of 30 is there to be noticed: if the record were mapped regardless, a
// delay attribute would appear.
SURFACE_STATUS surfaceLongerThanAnyReply()
{
    SURFACE_STATUS surface{};
    surface.wSurfaceDelay = 30;
    surface.dwTotalStructureLength = 70000;
    return surface;
}

// Starts from a default reply, which counts as a success, and replaces just the data. What is
// wrong with such a reply can then lie only in its contents.
ReadsTest::StubReply withData(const ReadsTest::Bytes& data)
{
    ReadsTest::StubReply reply;
    reply.data = data;
    return reply;
}

// The Fibre Channel row arrives as a transport failure but is classed as cut short, so the
// conversation goes on. The timeout row uses the same kind of reply with another code and ends it.
// The code, not the kind of reply, decides.
const UnreadCase UNREAD_CASES[] = {
    {"CutShort", ReadsTest::StubReply::underrun(4), Operations::ReadFault::CUT_SHORT, true},
    {"CutShortOnTheFibreChannelPath", ReadsTest::StubReply::transportFailure(0x8000000C), Operations::ReadFault::CUT_SHORT,
     true},
    {"NotItsRecord", withData(ReadsTest::bytesOf(surfaceLongerThanAnyReply())), Operations::ReadFault::NOT_VALID, true},
    {"Refused", ReadsTest::StubReply::checkCondition(5, 0x20), Operations::ReadFault::COMMAND_FAILED, false},
    {"TimedOut", ReadsTest::StubReply::transportFailure(0x80000006), Operations::ReadFault::TIMED_OUT, false},
};

class UnreadSurfaceAnalysis : public ::testing::TestWithParam<UnreadCase> {};

TEST_P(UnreadSurfaceAnalysis, PublishesNothingAndIsMarked)
{
    const UnreadCase& c = GetParam();
    ControllerStub stub;
    ControllerTree tree;
    stub.answer(CONTROLLER_HANDLE, IDENTIFY, ReadsTest::bytesOf(identifyWith(1)));
    stub.answer(CONTROLLER_HANDLE, SURFACE, c.reply);
    EXPECT_EQ(readController(*tree.controller).IsSuccess(), c.conversationGoesOn);
    // Each of these attributes would come from the surface reply, so one of them being present
    // would mean that part of a faulty reply was mapped.
    for (const char* name : {Names::ATTR_NAME_SURFACE_ANALYSIS_DELAY, Names::ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED,
                             Names::ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE})
        EXPECT_FALSE(tree.controller->HasAttribute(name)) << name;
    // MNP is the one command after surface for a local controller, so it is the only further mark
    // when the conversation ends. When the conversation goes on, MNP is sent and answered and gets
    // no mark.
    Operations::UnreadReads expected{{SURFACE, c.fault}};
    if (!c.conversationGoesOn)
        expected.push_back({MNP, Operations::ReadFault::NOT_SENT});
    EXPECT_EQ(Operations::unreadInformationOf(*tree.controller), expected);
    EXPECT_EQ(stub.sentWith(MNP).size(), c.conversationGoesOn ? 1U : 0U);
    EXPECT_TRUE(tree.controller->HasAttribute(Names::ATTR_NAME_REBUILD_PRIORITY)) << "the reads before it stay";
}

INSTANTIATE_TEST_SUITE_P(Faults, UnreadSurfaceAnalysis, ::testing::ValuesIn(UNREAD_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Every read after identify takes the identify reply: without it none is sent.
TEST(ReadArrayControllerInfo, AnIdentifyCutShortMarksEveryLaterReadNotSent)
{
    ControllerStub stub;
    ControllerTree tree;
    stub.answer(CONTROLLER_HANDLE, IDENTIFY, ReadsTest::StubReply::underrun(8));
    // A short identify reply is no failed send, so the operation still succeeds although nothing
    // more can be read. The marks are what tells a caller that the information is missing.
    EXPECT_TRUE(readController(*tree.controller).IsSuccess());
    EXPECT_EQ(stub.opcodes(), (std::vector<std::uint8_t>{IDENTIFY}));
    // Taken from the identify reply, so its absence shows that the short record was not mapped in
    // part.
    EXPECT_FALSE(tree.controller->HasAttribute(Names::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS));
    using Operations::ReadFault;
    // The marks follow the sending order of a local controller. The redundancy command is not
    // among them, as this kind is never sent it, and the configuration probe gets no mark either.
    EXPECT_EQ(Operations::unreadInformationOf(*tree.controller),
              (Operations::UnreadReads{{IDENTIFY, ReadFault::CUT_SHORT},
                                       {SUBSYSTEM, ReadFault::NOT_SENT},
                                       {CACHE, ReadFault::NOT_SENT},
                                       {PARAMETERS, ReadFault::NOT_SENT},
                                       {SURFACE, ReadFault::NOT_SENT},
                                       {MNP, ReadFault::NOT_SENT}}));
}

TEST(ReadArrayControllerInfo, AStartingReadClearsTheMarksOfTheLastOne)
{
    ControllerStub stub;
    ControllerTree tree;
    stub.answer(CONTROLLER_HANDLE, CACHE, ReadsTest::StubReply::underrun(4));
    readController(*tree.controller);
    // Asserted rather than expected: without a mark left by the first read, the check after the
    // second would pass without proving anything.
    ASSERT_TRUE(Operations::isUnread(*tree.controller, CACHE));
    stub.answer(CONTROLLER_HANDLE, CACHE, ReadsTest::Bytes(512, 0));
    EXPECT_TRUE(readController(*tree.controller).IsSuccess());
    EXPECT_TRUE(Operations::unreadInformationOf(*tree.controller).empty());
}

// Here identify itself fails, unlike the reply that is merely cut short: the operation reports
// failure and the controller gets the communication error state, but again nothing is mapped from
// identify.
TEST(ReadArrayControllerInfo, AFailedIdentifyRunsNoMapper)
{
    ControllerStub stub;
    ControllerTree tree;
    stub.fail(CONTROLLER_HANDLE, IDENTIFY);
    EXPECT_FALSE(readController(*tree.controller).IsSuccess());
    EXPECT_FALSE(tree.controller->HasAttribute(Names::ATTR_NAME_CONTROLLER_DISABLED_CONFIG_STATUS));
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CONTROLLER_STATE),
              Names::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR);
}

// The configuration-version probe: configured logical drives written by a newer
// configuration layer than this system reads stop the read.
struct ProbeCase {
    const char* name;
    bool alignment;
    // The highest version that is read on is 13 without alignment support and 15 with it. The
    // cases sit on both sides of each limit.
    std::uint8_t version;
    bool newer;
};

void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.name; }

class ConfigurationProbeTest : public ::testing::TestWithParam<ProbeCase> {
protected:
    // The flag is a static member shared by every test in the process, so a value left behind
    // would shift the version limit for tests that run later. GoogleTest calls TearDown even when
    // an assertion has ended the test body early.
    void TearDown() override { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = false; }
};

// The stop is not an error: the operation succeeds in every case, and a newer layer shows in the
// state and in the subsystem command never being sent.
TEST_P(ConfigurationProbeTest, ALogicalDriveOfANewerLayerNeedsAnUpdatedSystem)
{
    const ProbeCase& c = GetParam();
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = c.alignment;
    ControllerStub stub;
    ControllerTree tree;
    stub.answer(CONTROLLER_HANDLE, IDENTIFY, ReadsTest::bytesOf(identifyWith(1)));
    LOGICAL_DRIVE_CONFIG configuration{};
    // The count has to agree with the map, where 0x03 has two bits set. A record in which they
    // disagree is passed over, and its version would then never be looked at.
    configuration.wAssignedDrives = 2;
    configuration.pbBigDriveAssignmentMap[0] = 0x03;
    configuration.bConfigModMajorVer = c.version;
    // The last argument is the logical drive number the reply belongs to, as the probe asks for
    // one number at a time.
    stub.answer(CONTROLLER_HANDLE, CONFIGURATION, ReadsTest::bytesOf(configuration), 0);
    EXPECT_TRUE(readController(*tree.controller).IsSuccess());
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CONTROLLER_STATE) ==
                  Names::ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION,
              c.newer);
    EXPECT_EQ(stub.sentWith(SUBSYSTEM).empty(), c.newer);
}

INSTANTIATE_TEST_SUITE_P(Versions, ConfigurationProbeTest,
                         ::testing::Values(ProbeCase{"Thirteen", false, 13, false}, ProbeCase{"Fourteen", false, 14, true},
                                           ProbeCase{"FourteenAligned", true, 14, false},
                                           ProbeCase{"FifteenAligned", true, 15, false},
                                           ProbeCase{"SixteenAligned", true, 16, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A record whose bytes were changed on the way carries any version: it says nothing about the
// layer that wrote the logical drive, and the controller is read on.
TEST(ReadArrayControllerInfo, TheProbePassesOverARecordThatDoesNotHoldTogether)
{
    ControllerStub stub;
    ControllerTree tree;
    stub.answer(CONTROLLER_HANDLE, IDENTIFY, ReadsTest::bytesOf(identifyWith(1)));
    LOGICAL_DRIVE_CONFIG garbled{};
    // The record contradicts itself: it claims 62184 assigned drives, while 0x5A sets four bits in
    // the map. Its version, 238, lies above either limit and would stop the read if it were
    // believed.
    garbled.wAssignedDrives = 0xF2E8;
    garbled.pbBigDriveAssignmentMap[0] = 0x5A;
    garbled.bConfigModMajorVer = 0xEE;
    stub.answer(CONTROLLER_HANDLE, CONFIGURATION, ReadsTest::bytesOf(garbled), 0);
    EXPECT_TRUE(readController(*tree.controller).IsSuccess());
    EXPECT_NE(textOf(*tree.controller, Names::ATTR_NAME_CONTROLLER_STATE),
              Names::ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION);
    EXPECT_FALSE(stub.sentWith(SUBSYSTEM).empty());
}

// Numbers may have gaps, so the probe counts the configured logical drives it meets rather than
// the numbers it has tried. A failed configuration command is skipped and does not fail the read,
// unlike the commands of the main conversation.
TEST(ReadArrayControllerInfo, TheProbeSkipsSilentAndUnconfiguredNumbersUntilItHasSeenTheCount)
{
    ControllerStub stub;
    ControllerTree tree;
    stub.answer(CONTROLLER_HANDLE, IDENTIFY, ReadsTest::bytesOf(identifyWith(2)));
    stub.fail(CONTROLLER_HANDLE, CONFIGURATION, 0);
    LOGICAL_DRIVE_CONFIG configured{};
    configured.wAssignedDrives = 1;
    configured.pbBigDriveAssignmentMap[0] = 0x01;
    stub.answer(CONTROLLER_HANDLE, CONFIGURATION, ReadsTest::bytesOf(configured), 2);
    stub.answer(CONTROLLER_HANDLE, CONFIGURATION, ReadsTest::bytesOf(configured), 4);
    EXPECT_TRUE(readController(*tree.controller).IsSuccess());
    std::vector<std::uint32_t> probed;
    for (const ReadsTest::TolkSent& sent : stub.sentWith(CONFIGURATION))
        probed.push_back(sent.unit);
    // With a count of 2, number 0 fails, 1 is unconfigured, 2 is the first hit, 3 is unconfigured
    // and 4 is the second hit. The count is then reached and 5 is not asked for.
    EXPECT_EQ(probed, (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
}

// The byte value 0xFF says that the real count is in the extended field, which is zero here. Taken
// as a plain count of 255 it would set off a long run of probes.
TEST(ReadArrayControllerInfo, AnExtendedCountOfZeroProbesNothing)
{
    ControllerStub stub;
    ControllerTree tree;
    stub.answer(CONTROLLER_HANDLE, IDENTIFY, ReadsTest::bytesOf(identifyWith(0xFF)));
    EXPECT_TRUE(readController(*tree.controller).IsSuccess());
    EXPECT_TRUE(stub.sentWith(CONFIGURATION).empty());
}

TEST(ReadArrayControllerInfo, YpkModeIsAnUnsupportedState)
{
    ControllerStub stub;
    ControllerTree tree;
    IDENTIFY_CONTROLLER identify{};
    // Bit 8, that is 0x100. The state comes from the identify reply, and the operation still
    // counts as a success.
    identify.dwEvenMoreControllerFlags = 1U << 8;
    stub.answer(CONTROLLER_HANDLE, IDENTIFY, ReadsTest::bytesOf(identify));
    EXPECT_TRUE(readController(*tree.controller).IsSuccess());
    EXPECT_EQ(textOf(*tree.controller, Names::ATTR_NAME_CONTROLLER_STATE), Names::ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_YPK_MODE);
}

// The lockout is published when bit 0 of the encryption status is clear, so an all-zero record
// locks a Beltorn controller. The Glott row has the same clear bit and shows that the model is
// checked too.
TEST(ReadArrayControllerInfo, TheEncryptionLockoutFollowsTheEnabledBitOnBeltornOnly)
{
    const struct {
        const char* name;
        std::uint16_t status;
        bool lockout;
    } cases[] = {{Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, 0x0000, true},
                 {Names::ATTR_VALUE_CONTROLLER_NAME_BELTORN, 0x0001, false},
                 {Names::ATTR_VALUE_CONTROLLER_NAME_GLOTT, 0x0000, false}};
    for (const auto& c : cases) {
        ControllerStub stub;
        ControllerTree tree(c.name);
        IDENTIFY_CONTROLLER identify{};
        identify.wEncryptionStatus = c.status;
        stub.answer(CONTROLLER_HANDLE, IDENTIFY, ReadsTest::bytesOf(identify));
        readController(*tree.controller);
        EXPECT_EQ(tree.controller->HasAttribute(Names::ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT), c.lockout) << c.name << c.status;
    }
}

// The filter is applied directly and the operation is never performed, so no stub is needed. A
// controller without any state is available; once the state says not present, the answer also has
// to carry the reason.
TEST(ReadArrayControllerInfo, TheFilterRefusesOnlyAControllerThatIsNotPresent)
{
    ControllerTree tree;
    Operations::ReadArrayControllerInfo operation;
    EXPECT_TRUE(operation.GetFilter()->Apply(tree.controller).m_available);
    ReadsTest::publish(*tree.controller, Names::ATTR_NAME_CONTROLLER_STATE, Names::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_PRESENT);
    const Core::FilterReturn answer = operation.GetFilter()->Apply(tree.controller);
    EXPECT_FALSE(answer.m_available);
    EXPECT_EQ(answer.GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON),
              Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
}

// Pins what callers see of the operation before it runs; 15 means that the four lowest flag bits
// are all set.
TEST(ReadArrayControllerInfo, OperationIdentity)
{
    Operations::ReadArrayControllerInfo operation;
    EXPECT_EQ(operation.GetName(), Names::OPERATION_READ_ARRAY_CONTROLLER_INFO);
    EXPECT_EQ(operation.GetType(), Core::DeviceOperation::TYPE_READ);
    EXPECT_EQ(operation.GetFlags(), 15U);
}

} // namespace
