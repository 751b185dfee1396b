/*
 * Checks how an operation stores its arguments, filters devices and shares its context, and how
 * contexts, filter answers and operation results behave by themselves. The tests build the objects
 * they change, so none depends on another having run. Arguments are made with Arg and counted by
 * walking the operation's iterators, because a lookup by name shows just one entry even when
 * several share that name. Several expectations spell out the text behind an interface constant,
 * so a changed constant value fails here.
 */
#include "core/DeviceOperation.h"

#include <gtest/gtest.h>

#include "TestDevices.h"
#include "core/Filter.h"
#include "core/FilterReturn.h"
#include "core/OperationContext.h"
#include "core/OperationReturn.h"
#include "interface/MAVEModNames.h"

namespace {

using namespace CoreTest;
using Core::Attribute;
using Core::AttributeValue;
using Core::DeviceOperation;
using Argument = DeviceOperation::Argument;

namespace ResultNames = Interface::MAVEMod::OperationReturn;
namespace ReasonNames = Interface::MAVEMod::UnavailableOperationReason;

Argument Arg(DeviceOperation::EnAction action, const char* name, const AttributeValue& value)
{
    return Argument(action, Attribute(name, value));
}

// Walks the whole list, so entries that share a name are counted one by one, which HasArgument
// could not show.
int CountArguments(DeviceOperation& operation)
{
    int count = 0;
    for (auto position = operation.BeginArgument(); position != operation.EndArgument(); ++position) {
        ++count;
    }
    return count;
}

TEST(DeviceOperationTest, NewOperationIsBare)
{
    ScriptedOperation operation("OPERATION_X", DeviceOperation::TYPE_READ, 15);
    EXPECT_EQ(operation.GetFlags(), 15u);
    EXPECT_EQ(operation.GetType(), DeviceOperation::TYPE_READ);
    EXPECT_EQ(operation.GetName(), "OPERATION_X");
    EXPECT_FALSE(operation.GetOperationContext());
    EXPECT_FALSE(operation.HasArgument("A"));
    EXPECT_EQ(operation.GetArgumentValueFor("A"), "");
    // An absent argument still answers with a value that holds something, and its text is empty.
    // These two lookups therefore cannot tell absent from empty; HasArgument can.
    EXPECT_TRUE(operation.GetArgumentValue("A").HoldsValue());
    EXPECT_EQ(CountArguments(operation), 0);
}

TEST(DeviceOperationTest, IdenticalArgumentIsKeptOnceOthersPileUp)
{
    ScriptedOperation operation("OPERATION_X");
    operation.SetArgument(Arg(DeviceOperation::ACTION_SET, "A", AttributeValue("1")));
    // Action, name and value all equal the stored entry, so the count stays at 1.
    operation.SetArgument(Arg(DeviceOperation::ACTION_SET, "A", AttributeValue("1")));
    EXPECT_EQ(CountArguments(operation), 1);
    operation.SetArgument(Arg(DeviceOperation::ACTION_SET, "A", AttributeValue("2")));
    operation.SetArgument(Arg(DeviceOperation::ACTION_ADD, "A", AttributeValue("1")));
    // The number 1 is not identical to the text "1", and a different action also makes a different
    // argument. SET "1", SET "2", ADD "1" and SET 1 therefore add up to 4 entries.
    operation.SetArgument(Arg(DeviceOperation::ACTION_SET, "A", AttributeValue(1u)));
    EXPECT_EQ(CountArguments(operation), 4);
    EXPECT_EQ(operation.GetArgumentValueFor("A"), "1");

    // The lookup by name answers the earliest entry. Once SET "1" is gone, SET "2" is the first
    // one left, so the answer moves from "1" to "2".
    operation.RemoveArgument(Arg(DeviceOperation::ACTION_SET, "A", AttributeValue("1")));
    EXPECT_EQ(operation.GetArgumentValueFor("A"), "2");
    operation.ClearArguments();
    EXPECT_EQ(CountArguments(operation), 0);
}

TEST(DeviceOperationTest, ArgumentHoldingNothingIsNeverRemoved)
{
    ScriptedOperation operation("OPERATION_X");
    Argument nothing = Arg(DeviceOperation::ACTION_SET, "N", AttributeValue(Common::Any()));
    operation.SetArgument(nothing);
    // A value that holds nothing does not count as identical even to itself, so the same argument
    // is stored twice, unlike the repeated "1" in the test above.
    operation.SetArgument(nothing);
    EXPECT_EQ(CountArguments(operation), 2);
    // An empty holder compares as empty text, but a name that is not there matches nothing, not
    // even "".
    EXPECT_TRUE(operation.HasArgumentAndIs("N", ""));
    EXPECT_FALSE(operation.HasArgumentAndIs("absent", ""));
    // The iterator points at an action and attribute pair: the first second is the attribute, the
    // next one its value.
    EXPECT_FALSE(operation.BeginArgument()->second.second.HoldsValue());
}

TEST(DeviceOperationTest, SameOperationNeedsNameAndType)
{
    ScriptedOperation read("OPERATION_X", DeviceOperation::TYPE_READ);
    ScriptedOperation write("OPERATION_X", DeviceOperation::TYPE_WRITE);
    ScriptedOperation other("OPERATION_Y", DeviceOperation::TYPE_READ);
    // A separate object with the same name and type, so the comparison cannot be resting on the
    // address.
    ScriptedOperation twin("OPERATION_X", DeviceOperation::TYPE_READ, 0);
    EXPECT_TRUE(DeviceOperation::IsSameOperation(read, twin));
    EXPECT_FALSE(DeviceOperation::IsSameOperation(read, write));
    EXPECT_FALSE(DeviceOperation::IsSameOperation(read, other));
}

TEST(DeviceOperationTest, DefaultFilterAndCapabilityAreFreshAndEmpty)
{
    ScriptedOperation operation("OPERATION_X");
    auto device = Make<TestLeaf>("D");
    auto filter = operation.GetFilter();
    // The first filter is still held here, so a new one cannot land on the same address and the
    // comparison proves that two objects were made.
    EXPECT_NE(filter.get(), operation.GetFilter().get());
    Core::FilterReturn answer = filter->Apply(device);
    EXPECT_TRUE(answer.m_available);
    EXPECT_TRUE(answer.BeginAttribute() == answer.EndAttribute());
    auto capability = operation.GetCapability(device);
    EXPECT_TRUE(capability->BeginCapability() == capability->EndCapability());
}

TEST(DeviceOperationTest, ContextIsShared)
{
    ScriptedOperation operation("OPERATION_X");
    Common::shared_ptr<Core::OperationContext> context(new Core::OperationContext(Core::OperationContext::MODE_NORMAL));
    operation.SetOperationContext(context);
    EXPECT_EQ(operation.GetOperationContext().get(), context.get());
    // The default context belongs to the whole process, so it is only read here; a changed mode
    // would carry over into other tests.
    EXPECT_TRUE(Core::defaultOperationContext->IsActive());
    EXPECT_FALSE(Core::defaultOperationContext->IsReenumeration());
}

TEST(OperationContextTest, ModesAndAttributes)
{
    Core::OperationContext context(Core::OperationContext::MODE_NORMAL);
    context.SetAttribute(Core::OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID, "id1");
    // Setting a name again overwrites its value, so "id2" is what the lookup finds.
    context.SetAttribute(Core::OperationContext::ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID, "id2");
    EXPECT_EQ(context.GetAttribute("ATTR_NAME_REENUMERATE_SOURCE_DEVICE_ID"), "id2");
    EXPECT_FALSE(context.HasAttribute("absent"));
    EXPECT_EQ(context.GetAttribute("absent"), "");
    context.SetMode(Core::OperationContext::MODE_REENUMERATION);
    EXPECT_TRUE(context.IsReenumeration());
    // Mode 0 leaves the context inactive, even though it was in re-enumeration mode just before.
    context.SetMode(0);
    EXPECT_FALSE(context.IsActive());
}

TEST(FilterReturnTest, SecondReasonReplacesTheFirst)
{
    Core::FilterReturn answer;
    answer.SetUnavailable(ReasonNames::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
    answer.SetUnavailable(ReasonNames::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
    EXPECT_FALSE(answer.m_available);
    EXPECT_EQ(answer.GetValueFor(ReasonNames::ATTR_NAME_UNAVAILABLE_REASON), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
    // GetValueFor shows a single value in any case; counting proves that the first reason was
    // replaced and is not still stored beside the second.
    int count = 0;
    for (auto position = answer.BeginAttribute(); position != answer.EndAttribute(); ++position) {
        ++count;
    }
    EXPECT_EQ(count, 1);
}

TEST(OperationReturnTest, StatusDecidesSuccess)
{
    struct Case {
        Core::OperationReturn result;
        bool success;
    };
    // Success needs the exact status text. A result built without a status succeeds, while empty
    // text and the success text with a trailing space both count as failure.
    const Case cases[] = {
        {Core::OperationReturn(), true},
        {Core::OperationReturn(ResultNames::ATTR_VALUE_STATUS_FAILURE), false},
        {Core::OperationReturn(""), false},
        {Core::OperationReturn("ATTR_VALUE_STATUS_SUCCESS "), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.IsSuccess(), c.success);
        // Even the empty status is stored as an attribute, so failure there comes from its text
        // and not from a missing entry.
        EXPECT_TRUE(c.result.HasAttribute(ResultNames::ATTR_NAME_STATUS));
    }
}

TEST(OperationReturnTest, SelfAssignmentKeepsAttributes)
{
    Core::OperationReturn result(ResultNames::ATTR_VALUE_STATUS_FAILURE);
    result.PublishAttribute(Attribute(ResultNames::ATTR_NAME_ARGUMENT_NAME, AttributeValue("A")));
    // Assigns the object to itself through its own address. An assignment that cleared the target
    // before copying would lose both attributes here.
    result = *&result;
    EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_ARGUMENT_NAME), "A");
    EXPECT_FALSE(result.IsSuccess());
    Core::OperationReturn copy(result);
    EXPECT_EQ(copy.GetValueFor(ResultNames::ATTR_NAME_STATUS), "ATTR_VALUE_STATUS_FAILURE");
}

}  // namespace
