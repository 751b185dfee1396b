/*
 * Checks that giving an initiator a connection name rewrites the whole server-name table on the
 * controller. Each test builds a fresh tree of initiators and runs the operation on one of them.
 * The two that write also use a stub that records the commands sent, and the written table is
 * decoded and compared in order with the expected pairs. The tests also fix what stays in the tree
 * after a failed write and which names the capability offers.
 */
#include "operations/presentation/WriteManageConnectionName.h"

#include <gtest/gtest.h>

#include "commands/ServerNameTable.h"
#include "interface/MAVEModNames.h"
#include "tests/stovane/operations/presentation/PresentationTree.h"

namespace {

using namespace PresentationTest;
namespace Status = Interface::MAVEMod::OperationReturn;
namespace Cap = Interface::MAVEMod::Capability;

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Converts both fields to std::string so that gtest can compare and print them. Table order is
// kept, so an expected list must name its entries in that order too.
Pairs pairsOf(const ServerNameTable::Entries& entries)
{
    Pairs pairs;
    for (const ServerNameTable::Entry& entry : entries)
        pairs.emplace_back(entry.initiatorId.c_str(), entry.connectionName.c_str());
    return pairs;
}

// A null name sends no argument at all, while "" sends an argument with empty text; the table test
// has a case for each. The shared pointer owns the operation for the length of the call.
Core::OperationReturn rename(Schema::Initiator& initiator, const char* name)
{
    const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteManageConnectionName);
    if (name != nullptr)
        operation->SetArgument({Core::DeviceOperation::ACTION_SET, Core::Attribute(Initiator::ATTR_NAME_CONNECTION_NAME, Core::AttributeValue(name))});
    return initiator.PerformOperation(operation);
}

TEST(WriteManageConnectionNameTest, TheTableIsRebuiltFromEveryNamedInitiator)
{
    struct Case {
        const char* what;
        const char* busType;
        const char* name;
        Pairs written;
        // The name the tree holds afterwards. It differs from the table when the name is too long:
        // 17 characters stay whole here, while the table gets the first 16.
        std::string treeName;
    };
    const char* const FIBRE = Controller::ATTR_VALUE_BUS_TYPE_FIBRE;
    const Case cases[] = {
        {"a new name joins the other named initiator", FIBRE, "web1", {{"10000000C9A1B2C3", "web1"}, {"10000000C9A1B2C5", "db"}}, "web1"},
        {"an empty name leaves the initiator out", FIBRE, "", {{"10000000C9A1B2C5", "db"}}, ""},
        {"a missing name leaves it out as well", FIBRE, nullptr, {{"10000000C9A1B2C5", "db"}}, ""},
        {"a name of 17 characters is cut in the table only", FIBRE, "ABCDEFGHIJKLMNOPQ",
         {{"10000000C9A1B2C3", "ABCDEFGHIJKLMNOP"}, {"10000000C9A1B2C5", "db"}}, "ABCDEFGHIJKLMNOPQ"},
        {"a duplicate name is written twice", FIBRE, "db", {{"10000000C9A1B2C3", "db"}, {"10000000C9A1B2C5", "db"}}, "db"},
        {"text identifiers behind a SCSI controller", Controller::ATTR_VALUE_BUS_TYPE_SCSI, "web1",
         {{"10000000C9A1B2C3", "web1"}, {"10000000C9A1B2C5", "db"}}, "web1"},
    };
    for (const Case& c : cases) {
        PresentationTree tree(c.busType);
        auto initiator = tree.addInitiator("10000000C9A1B2C3");
        // This initiator never gets a name, so its absence from each expected list shows that
        // unnamed initiators are left out of the table.
        tree.addInitiator("10000000C9A1B2C4");
        publish(*tree.addInitiator("10000000C9A1B2C5"), Initiator::ATTR_NAME_CONNECTION_NAME, "db");
        ReadsTest::ControllerStub stub;
        const Core::OperationReturn result = rename(*initiator, c.name);
        EXPECT_EQ(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS) << c.what;
        EXPECT_EQ(text(*initiator, Initiator::ATTR_NAME_CONNECTION_NAME), c.treeName) << c.what;
        const auto writes = stub.sentWith(WRITE_SERVER_NAME);
        // Must be an ASSERT, because the next lines index writes[0].
        ASSERT_EQ(writes.size(), 1u) << c.what;
        ASSERT_EQ(writes[0].data.size(), ServerNameTable::TABLE_SIZE);
        // Selects how the reader decodes identifiers: as bytes behind a Fibre controller, as text
        // behind a SCSI one.
        const bool byteForm = std::string(c.busType) == FIBRE;
        EXPECT_EQ(pairsOf(ServerNameTable::read(writes[0].data.data(), writes[0].data.size(), byteForm)), c.written) << c.what;
        if (!byteForm) {
            // Looks at the raw bytes from offset 18 without the table reader, so that a mistake
            // shared by reading and writing the text form would still show.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&writes[0].data[2 + 16]), 16), "10000000C9A1B2C3") << c.what;
        }
    }
}

TEST(WriteManageConnectionNameTest, AFailedWriteIsReportedAndTheNewNameStays)
{
    PresentationTree tree;
    auto initiator = tree.addInitiator("10000000C9A1B2C3");
    ReadsTest::ControllerStub stub;
    stub.fail(BOX_HANDLE, WRITE_SERVER_NAME);
    const Core::OperationReturn result = rename(*initiator, "web1");
    EXPECT_NE(text(result, Status::ATTR_NAME_STATUS), Status::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_FALSE(text(result, Status::ATTR_NAME_SCSI_SENSE_KEY).empty());
    // The tree takes the new name although the controller refused the table, so after a failure
    // the two can differ.
    EXPECT_EQ(text(*initiator, Initiator::ATTR_NAME_CONNECTION_NAME), "web1");
}

TEST(WriteManageConnectionNameTest, TheCapabilityOffersTheCurrentNameAndTheIdentifierAsDefault)
{
    struct Case {
        std::optional<std::string> name;
        std::vector<std::string> instances; // value, then d (default) and c (current)
    };
    // The current name comes first, even when it is empty, and the identifier follows as default.
    // When the name equals the identifier, one instance carries both marks instead of two
    // instances.
    const Case cases[] = {
        {std::nullopt, {" c", "10000000C9A1B2C3 d"}},
        {std::string("web1"), {"web1 c", "10000000C9A1B2C3 d"}},
        {std::string("10000000C9A1B2C3"), {"10000000C9A1B2C3 dc"}},
    };
    for (const Case& c : cases) {
        PresentationTree tree;
        auto initiator = tree.addInitiator("10000000C9A1B2C3");
        if (c.name)
            publish(*initiator, Initiator::ATTR_NAME_CONNECTION_NAME, *c.name);
        const auto root = Operations::WriteManageConnectionName().GetCapability(initiator);
        const auto names = *root->BeginCapability();
        EXPECT_EQ(text(*names, Cap::ATTR_NAME_MAXIMUM_VALUE), "16");
        std::vector<std::string> seen;
        for (auto instance = names->BeginCapability(); instance != names->EndCapability(); ++instance) {
            // Builds the value, a space and the marks, with d before c, so an instance that is
            // both reads "10000000C9A1B2C3 dc".
            seen.push_back(text(**instance, Initiator::ATTR_NAME_CONNECTION_NAME) + " " +
                           (text(**instance, Cap::ATTR_NAME_DEFAULT_VALUE) == Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE ? "d" : "") +
                           (text(**instance, Cap::ATTR_NAME_CURRENT_VALUE) == Cap::ATTR_VALUE_CURRENT_VALUE_TRUE ? "c" : ""));
        }
        EXPECT_EQ(seen, c.instances) << (c.name ? *c.name : "(none)");
    }
}

} // namespace
