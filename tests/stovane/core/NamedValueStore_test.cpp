#include "core/NamedValueStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Store = Core::NamedValueStore<int>;
using Model = std::map<std::string, int>;

std::vector<std::pair<std::string, int>> EntriesOf(const Store& store)
{
    std::vector<std::pair<std::string, int>> entries;
    for (auto position = store.begin(); position != store.end(); ++position) {
        entries.emplace_back(std::string(position->first.view()), position->second);
    }
    return entries;
}

std::vector<std::pair<std::string, int>> EntriesOf(const Model& model)
{
    return {model.begin(), model.end()};
}

// The store holds what the model holds, in the model's order, and finds every name of it
// (and none other of the names tried).
void ExpectSame(const Store& store, const Model& model, const std::vector<std::string>& names)
{
    ASSERT_EQ(EntriesOf(store), EntriesOf(model));
    for (const std::string& name : names) {
        const auto found = store.Find(Common::string(name.c_str()));
        const auto expected = model.find(name);
        if (expected == model.end()) {
            EXPECT_TRUE(found == store.end()) << name;
            continue;
        }
        ASSERT_FALSE(found == store.end()) << name;
        EXPECT_EQ(found->second, expected->second) << name;
    }
}

struct Step {
    char action;  // 'i' inserts (or replaces), 'e' erases, 'c' clears
    const char* name;
    int value;
};

struct Sequence {
    const char* what;
    std::vector<Step> steps;
};

void PrintTo(const Sequence& c, std::ostream* out) { *out << c.what; }

class NamedValueStoreSequenceTest : public testing::TestWithParam<Sequence> {};

// After every step the store agrees with an ordered map given the same steps.
TEST_P(NamedValueStoreSequenceTest, AgreesWithAnOrderedMapAfterEveryStep)
{
    Store store;
    Model model;
    std::vector<std::string> names{"", "absent"};
    for (const Step& step : GetParam().steps) {
        names.emplace_back(step.name);
        if (step.action == 'i') {
            store.Insert(Store::Entry(step.name, step.value));
            model[step.name] = step.value;
        } else if (step.action == 'e') {
            store.Erase(step.name);
            model.erase(step.name);
        } else {
            store.Clear();
            model.clear();
        }
        ExpectSame(store, model, names);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, NamedValueStoreSequenceTest,
    testing::Values(
        Sequence{"descending", {{'i', "e", 1}, {'i', "d", 2}, {'i', "c", 3}, {'i', "b", 4}, {'i', "a", 5}}},
        Sequence{"between", {{'i', "a", 1}, {'i', "z", 2}, {'i', "m", 3}, {'i', "n", 4}, {'i', "l", 5}, {'i', "ma", 6}}},
        Sequence{"prefixes", {{'i', "ATTR_NAME_B", 1}, {'i', "ATTR_NAME", 2}, {'i', "ATTR_NAME_", 3}, {'i', "ATTR", 4}}},
        Sequence{"case and signs", {{'i', "b", 1}, {'i', "B", 2}, {'i', "_", 3}, {'i', "A", 4}, {'i', "9", 5}, {'i', " ", 6}}},
        Sequence{"high bytes after ascii", {{'i', "\xC3\xA9", 1}, {'i', "z", 2}, {'i', "a\x80", 3}, {'i', "a", 4}, {'i', "\x7F", 5}}},
        Sequence{"replace keeps place", {{'i', "a", 1}, {'i', "b", 2}, {'i', "c", 3}, {'i', "b", 20}, {'i', "a", 10}, {'i', "c", 30}}},
        Sequence{"erase and put back",
                 {{'i', "a", 1}, {'i', "b", 2}, {'i', "c", 3}, {'e', "b", 0}, {'e', "b", 0}, {'i', "b", 4},
                  {'e', "a", 0}, {'e', "c", 0}, {'i', "c", 5}, {'e', "absent", 0}, {'e', "b", 0}, {'e', "c", 0}}},
        Sequence{"clear and refill", {{'i', "b", 1}, {'i', "a", 2}, {'c', "", 0}, {'i', "b", 3}, {'i', "c", 4}, {'i', "a", 5}}},
        Sequence{"empty name", {{'i', "a", 1}, {'i', "", 2}, {'e', "", 0}, {'i', "", 3}}}),
    [](const testing::TestParamInfo<Sequence>& info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// The order is that of the names' own comparison, which the stores kept before they had an
// index.
TEST(NamedValueStoreTest, OrderIsTheNamesOwnByteOrder)
{
    const std::vector<const char*> names{"\xFF", "a\x80", "a", "Z", "a\x7F", "", "_", "ab", "\x01"};
    Store store;
    for (const char* name : names) {
        store.Insert(Store::Entry(name, 0));
    }
    std::vector<Common::string> expected(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    std::vector<Common::string> held;
    for (auto position = store.begin(); position != store.end(); ++position) {
        held.push_back(position->first);
    }
    EXPECT_EQ(held, expected);
}

struct StoreCopyTest : testing::Test {
    void SetUp() override
    {
        for (const char* name : {"c", "a", "b"}) {
            original.Insert(Store::Entry(name, static_cast<int>(*name)));
        }
    }
    Store original;
    const Model three{{"a", 'a'}, {"b", 'b'}, {"c", 'c'}};
    const std::vector<std::string> names{"a", "b", "c", "d"};
};

// A copy finds its own entries: changing or emptying the original leaves the copy's lookups,
// insertions and removals working on the copy alone.
TEST_F(StoreCopyTest, ACopyIndexesItsOwnEntries)
{
    Store copy(original);
    original.Erase("b");
    original.Insert(Store::Entry("a", 0));
    original.Clear();
    ExpectSame(copy, three, names);
    copy.Erase("a");
    copy.Insert(Store::Entry("d", 4));
    ExpectSame(copy, {{"b", 'b'}, {"c", 'c'}, {"d", 4}}, names);
    ExpectSame(original, {}, names);
}

TEST_F(StoreCopyTest, AnAssignedStoreIndexesItsOwnEntries)
{
    Store assigned;
    assigned.Insert(Store::Entry("z", 26));
    assigned = original;
    original.Clear();
    ExpectSame(assigned, three, names);
    assigned = *&assigned;
    ExpectSame(assigned, three, names);
    assigned.Insert(Store::Entry("ab", 1));
    assigned.Erase("c");
    ExpectSame(assigned, {{"a", 'a'}, {"ab", 1}, {"b", 'b'}}, names);
}

}  // namespace
