#include "cli/session/CommandList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Split {
    const char* commands;
    std::vector<std::string> pieces;
};

TEST(CommandListTest, CutsAtSemicolonsOutsideQuotesAndKeepsEmptyPieces)
{
    const Split cases[] = {
        {"rescan", {"rescan"}},
        {"rescan;show view", {"rescan", "show view"}},
        {"rescan;;show view", {"rescan", "", "show view"}},
        {"rescan;", {"rescan", ""}},
        {"ctrl ch=\"a;b\" show;rescan", {"ctrl ch=\"a;b\" show", "rescan"}},
        {"ctrl ch=\"a;b", {"ctrl ch=\"a;b"}},
        {"ctrl ch=\"a\";b", {"ctrl ch=\"a\"", "b"}},
    };
    for (const Split& item : cases) {
        EXPECT_EQ(Session::splitCommandList(item.commands), item.pieces) << item.commands;
    }
}

} // namespace
