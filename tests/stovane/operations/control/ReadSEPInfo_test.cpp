#include <gtest/gtest.h>

#include <string>

#include "interface/DiagnosticModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/control/ReadSEPInfo.h"
#include "schema/SEP.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/ExpectedAttributes.h"
#include "tests/stovane/operations/ReadsTree.h"

// The expander-chip revision read of an enclosure processor: the command block, the letter
// of each revision, replies that are refused or short, and the processors it is offered on.
namespace {

namespace Names = Interface::DiagnosticMod::SEP;
namespace Result = Interface::MAVEMod::OperationReturn;
using namespace ReadsTest;

Common::shared_ptr<Schema::SEP> processor(const char* product = Operations::ReadSEPInfo::EXPANDER_CARD_PRODUCT_ID)
{
    Common::shared_ptr<Schema::SEP> sep(new Schema::SEP(Schema::PassThru::Address{CONTROLLER_HANDLE, 0x4000u, 0x0500u}));
    if (product != nullptr)
        publish(*sep, Interface::StorageMod::SEP::ATTR_NAME_PRODUCT_ID, product);
    return sep;
}

Bytes revisionReply(std::uint8_t descriptor, Bytes revision, std::size_t length = 24)
{
    Bytes reply(24, 0xEE);
    reply[12] = descriptor;
    std::copy(revision.begin(), revision.end(), reply.begin() + 20);
    reply.resize(length);
    return reply;
}

void answer(ControllerStub& stub, const StubReply& reply)
{
    stub.scsi = [reply](IMHandle, const Bytes&) { return std::optional<StubReply>(reply); };
}

StubReply withData(const Bytes& data)
{
    StubReply reply;
    reply.data = data;
    return reply;
}

TEST(ReadSEPInfo, PublishesTheLetterOfTheRevisionsLowByte)
{
    struct Case {
        Bytes revision;
        const char* text;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, "Rev A"}, {{0, 0, 0, 2}, "Rev C"}, {{0x12, 0x34, 0x56, 0x01}, "Rev B"}, {{0, 0, 0, 25}, "Rev Z"}};
    for (const Case& c : cases) {
        ControllerStub stub;
        answer(stub, withData(revisionReply(0x11, c.revision)));
        const auto sep = processor();
        Operations::ReadSEPInfo read;
        EXPECT_TRUE(read.visit(*sep).IsSuccess()) << c.text;
        EXPECT_EQ(textOf(*sep, Names::ATTR_NAME_ASIC_REVISION), c.text);
        ASSERT_EQ(stub.scsiSent.size(), 1u);
        EXPECT_EQ(stub.scsiSent[0].cdb, (Bytes{0x3C, 0x01, 0xD0, 0, 0, 0, 0, 0, 0x18, 0}));
        EXPECT_EQ(stub.scsiSent[0].data.size(), 24u);
    }
}

TEST(ReadSEPInfo, RefusedOrInvalidRepliesLeaveTheEarlierRevision)
{
    struct Case {
        const char* name;
        StubReply reply;
        const char* status;
        const char* reason; // null: none
    };
    const Case cases[] = {
        {"another descriptor", withData(revisionReply(0x10, {0, 0, 0, 3})), Result::ATTR_VALUE_STATUS_FAILURE,
         Names::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DESCRIPTOR_ID},
        // The bytes the reply does not reach read as zero, not as what the buffer held.
        {"reply ending before the descriptor", withData(revisionReply(0x11, {0, 0, 0, 3}, 12)), Result::ATTR_VALUE_STATUS_FAILURE,
         Names::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DESCRIPTOR_ID},
        {"check condition", StubReply::checkCondition(5, 0x24), Result::ATTR_VALUE_STATUS_FAILURE, nullptr},
    };
    for (const Case& c : cases) {
        ControllerStub stub;
        const auto sep = processor();
        answer(stub, withData(revisionReply(0x11, {0, 0, 0, 1})));
        Operations::ReadSEPInfo read;
        ASSERT_TRUE(read.visit(*sep).IsSuccess());
        answer(stub, c.reply);
        const Core::OperationReturn result = read.visit(*sep);
        EXPECT_EQ(textOf(result, Result::ATTR_NAME_STATUS), c.status) << c.name;
        EXPECT_EQ(textOf(result, Result::ATTR_NAME_OPERATION_FAILURE_REASON), textOrAbsent(c.reason)) << c.name;
        EXPECT_EQ(textOf(*sep, Names::ATTR_NAME_ASIC_REVISION), "Rev B") << c.name;
    }
}

// A short reply whose revision bytes were not transferred gives revision 0, whatever the
// buffer held before.
TEST(ReadSEPInfo, RevisionBytesAShortReplyDoesNotReachReadAsZero)
{
    ControllerStub stub;
    answer(stub, withData(revisionReply(0x11, {}, 20)));
    const auto sep = processor();
    Operations::ReadSEPInfo read;
    EXPECT_TRUE(read.visit(*sep).IsSuccess());
    EXPECT_EQ(textOf(*sep, Names::ATTR_NAME_ASIC_REVISION), "Rev A");
}

TEST(ReadSEPInfo, IsOfferedOnTheExpanderCardsProcessorOnly)
{
    struct Case {
        const char* product;
        bool available;
    };
    const Case cases[] = {{Operations::ReadSEPInfo::EXPANDER_CARD_PRODUCT_ID, true},
                          {"VANTIS EXP CARD", false},
                          {"vantis exp card ", false},
                          {"VANTIS JBOD 12G ", false},
                          {nullptr, false}};
    for (const Case& c : cases) {
        const Common::shared_ptr<Core::Device> sep = processor(c.product);
        const Core::FilterReturn answer = Operations::ReadSEPInfo().GetFilter()->Apply(sep);
        EXPECT_EQ(answer.m_available, c.available) << (c.product != nullptr ? c.product : "none");
        EXPECT_EQ(textOf(answer, Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON),
                  textOrAbsent(c.available ? nullptr : Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE));
    }
}

} // namespace
