/*
 * Checks the process-wide registration tables through the functions that fill them and the one
 * that enables an operation. A type is tied to the list that receives its operations, a creator is
 * registered for a type under the name of the operation it makes, and enabling such a pair puts a
 * new instance into the list of the type. Tests mostly do both registrations through Register,
 * then look at the number of records, the number of creators or the list itself. The tables carry
 * records over from one test to the next, so counts are taken for one name or as a difference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>

#include "TestOperations.h"
#include "core/OperationRegistration.h"

namespace {

using CoreTest::ScriptCreator;
using Core::DeviceOperation;

// The registration tables are process-wide and never shrink, and they keep what is handed to
// them: every run of a test uses names of its own, and the lists and counters it hands over
// live to the end of the process.
class OperationRegistrationTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each run of a test, so a repeat in the same process gets
    // another number and meets none of the earlier records.
    OperationRegistrationTest() : m_run(++s_runs) {}

    // The same suffix gives the same text throughout one run, so a test can build a name again
    // instead of storing it. Suffix "OP" in run 3 of a test T gives "T#3_OP".
    std::string Name(const char* suffix) const
    {
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "#" +
               std::to_string(m_run) + "_" + suffix;
    }

    // A new object that the tables may keep a pointer to.
    template <class T>
    static T& Kept()
    {
        // A std::list does not move its elements as it grows, so addresses handed out earlier stay
        // valid. The list itself is never deleted, which keeps its elements alive during static
        // destruction too. There is one such list per T, and an int in it starts at 0.
        static auto* const kept = new std::list<T>;
        return kept->emplace_back();
    }

    // Counts matches instead of looking for one, so that a duplicate record shows as 2.
    static std::size_t PairCount(const std::string& type, const std::string& operation)
    {
        const auto& records = GetDeviceOperationRegistrationTables().typeOperations;
        return std::count_if(records.begin(), records.end(), [&](const DeviceTypeOperationRecord& record) {
            return record.deviceType == type.c_str() && record.operationName == operation.c_str();
        });
    }

    static std::size_t CreatorCount(const std::string& operation)
    {
        // A creator is asked for its name by making an operation and reading the name of that, so
        // this runs the creators left by other tests as well.
        std::size_t count = 0;
        for (const auto& creator : GetDeviceOperationRegistrationTables().creators) {
            count += creator->create()->GetName() == operation.c_str() ? 1 : 0;
        }
        return count;
    }

    // Records the list first, then the creator, so the pair can be enabled at once. The list is
    // handed over by address and must outlive the tables; the creator is handed over for good,
    // even when it turns out to be a duplicate.
    static void Register(const std::string& type, DeviceOperationList& list, const std::string& operation,
                         int* destroyed = nullptr)
    {
        RegisterDeviceOperationRegistry(type.c_str(), &list);
        RegisterDeviceOperationCreator(type.c_str(), new ScriptCreator(operation.c_str(), DeviceOperation::TYPE_WRITE, destroyed));
    }

private:
    static inline int s_runs = 0;
    const int m_run;
};

TEST_F(OperationRegistrationTest, RegisteringTheSamePairTwiceKeepsOneRecordAndOneCreator)
{
    DeviceOperationList& list = Kept<DeviceOperationList>();
    int& destroyed = Kept<int>();
    Register(Name("TYPE"), list, Name("OP"), &destroyed);
    Register(Name("TYPE"), list, Name("OP"), &destroyed);

    EXPECT_EQ(PairCount(Name("TYPE"), Name("OP")), 1u);
    EXPECT_EQ(CreatorCount(Name("OP")), 1u);
    // The second call brings a second creator for a known pair: 0 would mean that it leaked, 2
    // that the kept one was deleted too.
    EXPECT_EQ(destroyed, 1) << "the creator that is not kept is freed";
    EXPECT_TRUE(list.empty()) << "registration enables nothing";
}

// Pairs are told apart by type and operation, creators by the operation name alone. The second
// type therefore adds a pair, while its creator is dropped and the kept one makes the instances
// for both.
TEST_F(OperationRegistrationTest, OneOperationForTwoTypesKeepsTwoPairsOneCreatorAndGivesEachTypeItsOwnInstance)
{
    DeviceOperationList& first = Kept<DeviceOperationList>();
    DeviceOperationList& second = Kept<DeviceOperationList>();
    int& destroyed = Kept<int>();
    Register(Name("FIRST"), first, Name("OP"), &destroyed);
    Register(Name("SECOND"), second, Name("OP"), &destroyed);

    EXPECT_EQ(PairCount(Name("FIRST"), Name("OP")), 1u);
    EXPECT_EQ(PairCount(Name("SECOND"), Name("OP")), 1u);
    EXPECT_EQ(CreatorCount(Name("OP")), 1u);
    EXPECT_EQ(destroyed, 1);

    EnableDeviceOperation(Name("FIRST").c_str(), Name("OP").c_str());
    EnableDeviceOperation(Name("SECOND").c_str(), Name("OP").c_str());
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(first.begin()->get(), second.begin()->get());
    EXPECT_EQ((*first.begin())->GetName(), Name("OP").c_str());
}

TEST_F(OperationRegistrationTest, EnablingAPairTwiceAppendsTwoInstancesInEnablingOrder)
{
    DeviceOperationList& list = Kept<DeviceOperationList>();
    Register(Name("TYPE"), list, Name("A"));
    Register(Name("TYPE"), list, Name("B"));

    // The enabling order B, A, B differs from the registration order A, B, so the expected result
    // cannot come from the order of the tables.
    EnableDeviceOperation(Name("TYPE").c_str(), Name("B").c_str());
    EnableDeviceOperation(Name("TYPE").c_str(), Name("A").c_str());
    EnableDeviceOperation(Name("TYPE").c_str(), Name("B").c_str());

    std::vector<std::string> names;
    for (const auto& operation : list) {
        names.push_back(operation->GetName().c_str());
    }
    EXPECT_EQ(names, (std::vector<std::string>{Name("B"), Name("A"), Name("B")}));
    EXPECT_NE(list.begin()->get(), (--list.end())->get());
}

TEST_F(OperationRegistrationTest, EnablingWhatWasNotRegisteredForTheTypeDoesNothing)
{
    DeviceOperationList& registered = Kept<DeviceOperationList>();
    DeviceOperationList& other = Kept<DeviceOperationList>();
    Register(Name("TYPE"), registered, Name("OP"));
    // Gives the other type a list of its own, so the first case can only fail for want of the
    // pair, not for want of a list.
    RegisterDeviceOperationRegistry(Name("OTHER").c_str(), &other);

    struct Case {
        std::string type;
        std::string operation;
    } cases[] = {
        {Name("OTHER"), Name("OP")},       // the operation belongs to another type only
        {Name("TYPE"), Name("UNKNOWN")},   // never registered
        {Name("UNKNOWN"), Name("OP")},     // a type without any record
        {Name("TYPE"), Name("op")},        // letter case counts
    };
    for (const Case& c : cases) {
        EnableDeviceOperation(c.type.c_str(), c.operation.c_str());
    }
    EXPECT_TRUE(registered.empty());
    EXPECT_TRUE(other.empty());
}

TEST_F(OperationRegistrationTest, APairWhoseTypeHasNoListCannotBeEnabled)
{
    // Registers the creator without Register, which would record a list first. The enabling that
    // follows is dropped, not queued: the late list stays empty until the pair is enabled again.
    RegisterDeviceOperationCreator(Name("TYPE").c_str(), new ScriptCreator(Name("OP").c_str(), DeviceOperation::TYPE_WRITE));
    EnableDeviceOperation(Name("TYPE").c_str(), Name("OP").c_str());

    DeviceOperationList& late = Kept<DeviceOperationList>();
    RegisterDeviceOperationRegistry(Name("TYPE").c_str(), &late);
    EXPECT_TRUE(late.empty());
    EnableDeviceOperation(Name("TYPE").c_str(), Name("OP").c_str());
    EXPECT_EQ(late.size(), 1u);
}

TEST_F(OperationRegistrationTest, TheFirstListRecordedForATypeStays)
{
    DeviceOperationList& first = Kept<DeviceOperationList>();
    DeviceOperationList& second = Kept<DeviceOperationList>();
    RegisterDeviceOperationRegistry(Name("TYPE").c_str(), &first);
    // Offers a second list for a type that already has one. The operation is still registered, but
    // its instance goes to the first list.
    Register(Name("TYPE"), second, Name("OP"));

    EnableDeviceOperation(Name("TYPE").c_str(), Name("OP").c_str());
    EXPECT_EQ(first.size(), 1u);
    EXPECT_TRUE(second.empty());
}

TEST_F(OperationRegistrationTest, EnablingBeforeRegistrationIsIgnored)
{
    DeviceOperationList& list = Kept<DeviceOperationList>();
    EnableDeviceOperation(Name("TYPE").c_str(), Name("OP").c_str());
    Register(Name("TYPE"), list, Name("OP"));
    EXPECT_TRUE(list.empty());
}

TEST_F(OperationRegistrationTest, RegisterDeviceTypeOperationAnswersWhetherItAdded)
{
    EXPECT_TRUE(RegisterDeviceTypeOperation(Name("TYPE").c_str(), Name("OP").c_str()));
    EXPECT_FALSE(RegisterDeviceTypeOperation(Name("TYPE").c_str(), Name("OP").c_str()));
    // A known operation under a new type counts as new, because the pair as a whole is the key.
    EXPECT_TRUE(RegisterDeviceTypeOperation(Name("OTHER").c_str(), Name("OP").c_str()));
}

TEST_F(OperationRegistrationTest, TablesHaveNoFixedCapacityOrNameLength)
{
    const std::string longName = Name(std::string(300, 'N').c_str());
    // Earlier tests have left records behind, so the growth is measured and not the total.
    const std::size_t before = GetDeviceOperationRegistrationTables().typeOperations.size();
    for (int i = 0; i < 1100; ++i) {
        EXPECT_TRUE(RegisterDeviceTypeOperation((longName + std::to_string(i)).c_str(), longName.c_str()));
    }
    EXPECT_EQ(GetDeviceOperationRegistrationTables().typeOperations.size(), before + 1100);

    DeviceOperationList& list = Kept<DeviceOperationList>();
    // The loop used this name only with a number behind it, so as a type it is still unknown here
    // and gets a fresh pair with a list.
    Register(longName, list, longName);
    EnableDeviceOperation(longName.c_str(), longName.c_str());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ((*list.begin())->GetName(), longName.c_str());
}

}  // namespace
