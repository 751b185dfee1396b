/*
 * Performs the operation on a controller described only by published attributes and compares the
 * bytes of the TQHORD variable, held in a fake variable library, before and after. Small helpers
 * build the eight-byte records the order is made of, so expected orders can be written as lists of
 * controllers. BootUtils keeps its copy of the order in static members, which outlive a test; the
 * fixture and the loops reset them so that a case works from its own variable. The filter is
 * examined apart from the operation, by applying it to the controller directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/BootUtils.h"
#include "interface/BootSettingNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/controller_settings/WriteSetBootController.h"
#include "tests/stovane/common/FakeSystemEVLibrary.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/ReadsTree.h"

// Making a controller the first of the boot controller order: which records the order holds
// afterwards, when the variable is written, and the status of each outcome.
namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;
using Bytes = FakeSystemEVLibrary::Bytes;
using Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
using Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
using ReadsTest::publish;
using ReadsTest::textOf;

// Published as decimal text and stored in a record high byte first, as 32 29 10 3C.
constexpr std::uint32_t SUBSYSTEM_ID = 0x3229103C;
constexpr std::uint8_t SLOT = 3;
// The same number as the "33" published in SetUp.
constexpr std::uint8_t BUS = 0x21;
constexpr std::uint8_t FUNCTION = 2;

// Builds one entry: four identifier bytes with the highest first, then slot, bus, function and a
// closing 1. The values above give 32 29 10 3C 03 21 02 01. Shifting the bytes out keeps this
// layout the same on any host. The closing 1 also keeps a record with identifier 0 distinct from a
// free place, which is all zeros.
Bytes record(std::uint32_t identifier, std::uint8_t slot, std::uint8_t bus = 0, std::uint8_t function = 0)
{
    return {static_cast<std::uint8_t>(identifier >> 24), static_cast<std::uint8_t>(identifier >> 16),
            static_cast<std::uint8_t>(identifier >> 8), static_cast<std::uint8_t>(identifier), slot, bus, function, 1};
}

// Places the records end to end with no count or separator, so record n starts at byte 8 * n and
// an empty list gives an empty order.
Bytes joined(const std::vector<Bytes>& records)
{
    Bytes bytes;
    for (const Bytes& one : records)
        bytes.insert(bytes.end(), one.begin(), one.end());
    return bytes;
}

// Another controller's record, one per slot number.
Bytes other(std::uint8_t slot) { return record(0x1000 + slot, slot); }
// `count` records of other controllers, from slot `first` on.
Bytes othersFrom(std::uint8_t first, unsigned count)
{
    // Slot and identifier both grow with i, so the records differ from each other. The tests start
    // at slot 10, which keeps them clear of slot 3 and of the single records used beside them.
    std::vector<Bytes> records;
    for (unsigned i = 0; i < count; ++i)
        records.push_back(other(static_cast<std::uint8_t>(first + i)));
    return joined(records);
}

// The record the operation has to build from the attributes published in SetUp.
const Bytes OURS = record(SUBSYSTEM_ID, SLOT, BUS, FUNCTION);
const Bytes FREE(8, 0);

// A controller in slot 3 of bus 0x21, function 2; the process's copy of the order reset.
class BootControllerTest : public ::testing::Test {
public:
    // The refusal test also calls this between its cases, to bring back attributes that an earlier
    // case removed.
    void SetUp() override
    {
        reset();
        publish(*tree.controller, Controller::ATTR_NAME_SLOT, "3");
        publish(*tree.controller, Controller::ATTR_NAME_SUBSYSTEM_ID, std::to_string(SUBSYSTEM_ID).c_str());
        publish(*tree.controller, Controller::ATTR_NAME_PCI_BUS, "33");
        publish(*tree.controller, Controller::ATTR_NAME_PCI_FUNCTION, "2");
    }
    // The copy is static, so it is cleared afterwards too, for the tests that follow in the same
    // process.
    void TearDown() override { reset(); }

    // The length and the valid flag are cleared along with the bytes. If the flag stayed set, the
    // next operation could take the previous case's records for the current order.
    static void reset()
    {
        std::fill(std::begin(Common::BootUtils::m_records), std::end(Common::BootUtils::m_records), 0);
        Common::BootUtils::m_recordsLength = 0;
        Common::BootUtils::m_bRecordsValid = false;
    }

    // Keeps the complete answer in `last`, so a test can look at other attributes afterwards, and
    // returns just the status text, or nullopt when there is none.
    std::optional<std::string> perform()
    {
        last = tree.controller->PerformOperation(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetBootController));
        return textOf(last, Result::ATTR_NAME_STATUS);
    }

    // Applies the filter and returns its reason, or nullopt when it gives none. The check inside
    // ties the two parts of the answer together on each call: a reason is present exactly when the
    // operation is unavailable.
    std::optional<std::string> reason()
    {
        Operations::WriteSetBootController operation;
        const Core::FilterReturn answer = operation.GetFilter()->Apply(tree.controller);
        EXPECT_EQ(answer.m_available, !answer.HasAttribute(ATTR_NAME_UNAVAILABLE_REASON));
        return textOf(answer, ATTR_NAME_UNAVAILABLE_REASON);
    }

    // Indexing creates the variable when it is absent, so calling this is enough to make it exist.
    // A test that needs it absent has to erase it by name and not touch it through here.
    Bytes& order() { return library.variables["TQHORD"]; }

    FakeSystemEVLibrary library;
    ReadsTest::ControllerTree tree;
    Core::OperationReturn last;
};

// One condition is broken at a time and repaired before the next, so each reason can be traced to
// a single cause. The order needs only to exist; a single free record will do.
TEST_F(BootControllerTest, FilterOffersItOnLocalControllersWithASlotWhileTheOrderExists)
{
    order() = FREE;
    EXPECT_EQ(reason(), std::nullopt);

    library.supported = false;
    EXPECT_EQ(reason(), Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
    library.supported = true;

    library.variables.erase("TQHORD");
    EXPECT_EQ(reason(), Reason::ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_FOUND);
    order() = FREE;

    publish(*tree.controller, Controller::ATTR_NAME_SLOT, Controller::ATTR_VALUE_SLOT_UNKNOWN);
    EXPECT_EQ(reason(), ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
    publish(*tree.controller, Controller::ATTR_NAME_SLOT, "3");

    publish(*tree.controller, Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE);
    EXPECT_EQ(reason(), ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
}

// Only the slot is added between the two checks, so it alone turns the answer, and the missing
// location does not count against the controller.
TEST_F(BootControllerTest, ControllersWithoutLocationPassAndWithoutSlotDoNot)
{
    order() = FREE;
    ReadsTest::ControllerTree bare(Controller::ATTR_VALUE_CONTROLLER_NAME_BELTORN, nullptr);
    Operations::WriteSetBootController operation;
    EXPECT_EQ(textOf(operation.GetFilter()->Apply(bare.controller), ATTR_NAME_UNAVAILABLE_REASON),
              ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
    publish(*bare.controller, Controller::ATTR_NAME_SLOT, "5");
    EXPECT_TRUE(operation.GetFilter()->Apply(bare.controller).m_available);
}

// The order as it is before, and as it must be after; no write expected when it stays.
struct OrderCase {
    const char* name;
    Bytes before;
    Bytes after;
    // Checked apart from the bytes, because rewriting an order with the same content would leave
    // no trace in them.
    bool written;
};

TEST_F(BootControllerTest, TheControllerEndsFirstInTheOrder)
{
    // Together with the three records in front, 29 make 32, the number at which the refusal test
    // expects an order to be full. There is no room to append, so the free place has to be used.
    const Bytes freedRest = othersFrom(10, 29);
    const Bytes withFreePlace = joined({other(1), FREE, other(2), freedRest});
    // The all-zero order keeps its 16 bytes: the new record takes one free place and the other
    // stays. The empty order grows to a single record. When the controller is already first, no
    // write is expected.
    const std::vector<OrderCase> cases = {
        {"all-zero order", Bytes(16, 0), joined({OURS, FREE}), true},
        {"empty order", {}, OURS, true},
        {"already first", joined({OURS, other(1)}), joined({OURS, other(1)}), false},
        {"moved from behind", joined({other(1), other(2), OURS}), joined({OURS, other(1), other(2)}), true},
        {"added after the others", joined({other(1), other(2)}), joined({OURS, other(1), other(2)}), true},
        // A free record inside a full table takes the new record, which then moves first.
        {"free place reused", withFreePlace, joined({OURS, other(1), other(2), freedRest}), true},
    };
    for (const OrderCase& item : cases) {
        reset();
        library.writes.clear();
        order() = item.before;
        EXPECT_EQ(perform(), Result::ATTR_VALUE_STATUS_SUCCESS) << item.name;
        EXPECT_EQ(order(), item.after) << item.name;
        EXPECT_EQ(!library.writes.empty(), item.written) << item.name;
    }
}

// Slot 259 is 0x103, whose low byte is 3, so the last record matches and the one for slot 4 does
// not, despite the same identifier. The matching record has bus 0 and function 0 while the
// controller has 33 and 2; it is moved as it stands, without taking over the controller's values.
TEST_F(BootControllerTest, OnlyTheSlotsLowByteAndTheIdentifierMatchARecord)
{
    order() = joined({other(1), record(SUBSYSTEM_ID, 4), record(SUBSYSTEM_ID, SLOT)});
    publish(*tree.controller, Controller::ATTR_NAME_SLOT, "259");
    EXPECT_EQ(perform(), Result::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(order(), joined({record(SUBSYSTEM_ID, SLOT), other(1), record(SUBSYSTEM_ID, 4)}));
}

// Uses a tree of its own, since the fixture's controller already has an identifier. The expected
// record is 00 00 00 00 03 21 02 01.
TEST_F(BootControllerTest, AControllerWithoutSubsystemIdIsKnownAsZero)
{
    ReadsTest::ControllerTree bare;
    publish(*bare.controller, Controller::ATTR_NAME_SLOT, "3");
    publish(*bare.controller, Controller::ATTR_NAME_PCI_BUS, "33");
    publish(*bare.controller, Controller::ATTR_NAME_PCI_FUNCTION, "2");
    order() = Bytes(8, 0);
    const Core::OperationReturn result =
        bare.controller->PerformOperation(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteSetBootController));
    EXPECT_EQ(textOf(result, Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(order(), record(0, SLOT, BUS, FUNCTION));
}

// Outcomes that leave the order as it was, with their status.
struct RefusalCase {
    const char* name;
    // Takes the fixture as a parameter and runs after SetUp, so it can undo or replace anything
    // prepared there.
    std::function<void(BootControllerTest&)> arrange;
    // Several cases expect an unavailability reason here, since the operation returns it as the
    // value of the status attribute itself.
    const char* status;
};

TEST_F(BootControllerTest, RefusalsLeaveTheOrderAsItWas)
{
    // Thirty-two records of other controllers with no free place among them, so the controller can
    // be neither found nor added.
    const Bytes full = othersFrom(10, 32);
    const std::vector<RefusalCase> cases = {
        {"no variable access", [](BootControllerTest& t) { t.library.supported = false; }, Result::ATTR_VALUE_STATUS_FAILURE},
        {"no slot", [](BootControllerTest& t) { t.tree.controller->UnpublishAttribute(Common::string(Controller::ATTR_NAME_SLOT)); },
         Result::ATTR_VALUE_STATUS_NOT_SUPPORTED},
        {"no bus", [](BootControllerTest& t) { t.tree.controller->UnpublishAttribute(Common::string(Controller::ATTR_NAME_PCI_BUS)); },
         ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
        {"no function", [](BootControllerTest& t) { t.tree.controller->UnpublishAttribute(Common::string(Controller::ATTR_NAME_PCI_FUNCTION)); },
         ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
        {"full order", [&](BootControllerTest& t) { t.order() = full; }, Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_ADD_FAILED},
        {"add not written", [](BootControllerTest& t) { t.library.writesFail = true; },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_ADD_FAILED},
        {"move not written",
         [](BootControllerTest& t) {
             // The controller is already in the order, so nothing needs adding and the write that
             // fails is the one for the move. That is what separates this reason from the add
             // failure above.
             t.order() = joined({other(1), OURS});
             t.library.writesFail = true;
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_SET_FAILED},
    };
    for (const RefusalCase& item : cases) {
        // Everything an earlier case may have changed is put back before arrange() runs: the
        // static copy, the library's switches, the variable and, through SetUp, the attributes.
        // Calling SetUp after arrange() would restore the very attribute the case removes.
        reset();
        library.supported = true;
        library.writesFail = false;
        library.writes.clear();
        order() = joined({other(1), other(2)});
        SetUp();
        item.arrange(*this);
        // Taken after arrange(), because some cases install an order of their own.
        const Bytes before = order();
        EXPECT_EQ(perform(), item.status) << item.name;
        EXPECT_EQ(order(), before) << item.name;
        EXPECT_FALSE(last.HasAttribute(Result::ATTR_NAME_ARGUMENT_NAME)) << item.name;
    }
}

// A slot that is present but unknown is reported as an invalid argument and named, whereas the
// table above expects a missing slot to give NOT_SUPPORTED with no argument name.
TEST_F(BootControllerTest, AnUnknownSlotIsAnInvalidArgument)
{
    order() = joined({other(1)});
    publish(*tree.controller, Controller::ATTR_NAME_SLOT, Controller::ATTR_VALUE_SLOT_UNKNOWN);
    EXPECT_EQ(perform(), Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    EXPECT_EQ(textOf(last, Result::ATTR_NAME_ARGUMENT_NAME), Controller::ATTR_NAME_SLOT);
    EXPECT_TRUE(library.writes.empty());
}

} // namespace
