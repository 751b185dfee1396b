#include "cli/show/CPerformOp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/stovane/cli/TargetTestTree.h"

namespace {

using namespace TargetTest;

// Runs the named operation on every device whose label is listed, prints the label of
// every other device and answers false for it.
class RunOnSome : public CPerformOp {
public:
    RunOnSome(std::ostream* stream, std::vector<std::string> running, const char* failingLabel = "")
        : CPerformOp(stream), m_running(std::move(running)), m_failing(failingLabel)
    {
    }

    bool perform(DevicePtr device, Common::shared_ptr<Core::DeviceOperation>& operation) override
    {
        const std::string label = labelOf(device);
        if (std::find(m_running.begin(), m_running.end(), label) == m_running.end()) {
            m_printer.printLine("[" + label + "]");
            return false;
        }
        const std::string failing = m_failing;
        operation = action("work", [failing](Core::Device& target) {
            return labelOf(&target) == failing ? failure() : Core::OperationReturn();
        });
        return true;
    }

private:
    std::vector<std::string> m_running;
    std::string m_failing;
};

class PerformOpTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        first = addLocalController(root, "c1", "1", "P1");
        second = addLocalController(root, "c2", "2", "P2");
        third = addLocalController(root, "c3", "3", "P3");
    }

    DevicePtr first, second, third;
};

TEST_F(PerformOpTest, PrintingSubclassRunsNoOperationAndReportsNothing)
{
    RunOnSome op(&std::cout, {});
    for (const DevicePtr& device : {first, second, third}) {
        op(device);
    }
    EXPECT_EQ(takeOutput(), "[c1]\n[c2]\n[c3]\n");
    EXPECT_TRUE(takeJournal().empty());
    EXPECT_EQ(CError::getErrorCode(), 0);
}

TEST_F(PerformOpTest, FailedOperationIsReportedAndTheNextDeviceStillRuns)
{
    RunOnSome op(&std::cout, {"c1", "c2", "c3"}, "c2");
    for (const DevicePtr& device : {first, second, third}) {
        op(device);
    }
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"work@c1", "work@c2", "work@c3"}));
    EXPECT_EQ(takeOutput(), "\n"
                            "Error: This command did not complete properly. Please check your configuration \n"
                            "       for possible hardware or configuration problems. Use the \"show\" command \n"
                            "       on devices to show additional details about the configuration.\n"
                            "\n");
    EXPECT_EQ(CError::getErrorCode(), 1);
}

TEST_F(PerformOpTest, TargetEntryFormActsOnTheEntrysDevice)
{
    RunOnSome op(&std::cout, {"c2"});
    op(TargetEntry{first, true});
    op(TargetEntry{second, false});
    EXPECT_EQ(takeOutput(), "[c1]\n");
    EXPECT_EQ(takeJournal(), std::vector<std::string>{"work@c2"});
}

TEST_F(PerformOpTest, CopyPrintsToTheSameStream)
{
    std::ostringstream stream;
    const RunOnSome original(&stream, {});
    RunOnSome copy = original;
    copy(first);
    RunOnSome assigned(&std::cout, {});
    assigned = original;
    assigned(second);
    EXPECT_EQ(stream.str(), "[c1]\n[c2]\n");
    EXPECT_EQ(takeOutput(), "");
}

} // namespace
