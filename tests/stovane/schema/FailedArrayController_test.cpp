#include "OwnerTestDevices.h"
#include "SchemaTestDevices.h"
#include "schema/FailedArrayController.h"

#include <gtest/gtest.h>

namespace {

using Schema::FailedArrayController;

struct KeyCase {
    const char* name;
    const char* key;
    const char* otherKey;
    bool same;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

// Keys are compared as texts, never as numbers.
const KeyCase KEY_CASES[] = {
    {"EqualKeys", "7", "7", true},
    {"LeadingZeroMakesAnotherKey", "7", "07", false},
    {"EmptyKeysAreEqual", "", "", true},
    {"EmptyAgainstNonEmpty", "", "7", false},
};

class FailedArrayControllerKey : public testing::TestWithParam<KeyCase> {};

TEST_P(FailedArrayControllerKey, DecidesSameDeviceAsText)
{
    const KeyCase& c = GetParam();
    FailedArrayController device{Common::string(c.key)};
    FailedArrayController other{Common::string(c.otherKey)};

    EXPECT_EQ(device.IsSameDevice(&other), c.same);
    EXPECT_EQ(other.IsSameDevice(&device), c.same);
}

INSTANTIATE_TEST_SUITE_P(Keys, FailedArrayControllerKey, testing::ValuesIn(KEY_CASES),
                         [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(FailedArrayControllerUniqueID, IsTheTagAndTheKeyWhateverTheParent)
{
    OwnerTest::Tree tree{{OwnerTest::ARRAY_CONTROLLER, "AC:1"}};
    auto attached = SchemaTest::Attach(tree.bottom(), Common::shared_ptr<FailedArrayController>(new FailedArrayController("7")));

    EXPECT_EQ(attached->GetUniqueID(), "FAC:7");
    EXPECT_EQ(FailedArrayController("7").GetUniqueID(), "FAC:7");
    EXPECT_EQ(FailedArrayController("").GetUniqueID(), "FAC:");
}

}  // namespace
