/*
 * Checks how a line with several commands is cut at semicolons, how the pieces are normalised, and
 * when the whole list counts as only reading. The read-only check works on pieces that are already
 * normalised, so its test runs the two steps in that order.
 */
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
    // A quote that is never closed shields the rest of the line, so its semicolon does not cut. A
    // semicolon at the end leaves an empty last piece.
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

TEST(CommandListTest, EachPieceIsNormalisedWithoutItsLeadingBlanks)
{
    // Three semicolons give four pieces; the empty ones keep their places.
    EXPECT_EQ(Session::normalizedCommandList("  ctrl slot=4 show ;; SHOW   view;"),
              (std::vector<std::string>{"controller slot=4 show", "", "show view", ""}));
}

// One changing command anywhere in the list makes the whole run one that may change the
// configuration, whatever the first command.
TEST(CommandListTest, AListOnlyReadsWhenEveryCommandOfItDoes)
{
    // Empty pieces do not spoil a reading list, although an empty command on its own is not
    // classed as reading. The rescan command counts as changing.
    const struct {
        const char* commands;
        bool readOnly;
    } cases[] = {
        {"ctrl all show config", true},
        {"ctrl slot=4 show;;help modify;version;", true},
        {"version", true},
        {"ctrl slot=4 show;ctrl slot=4 modify rebuildpriority=high", false},
        {"version;ctrl slot=4 modify rebuildpriority=high", false},
        {"ctrl all show config;ctrl slot=2 ld 2 delete forced", false},
        {"ctrl slot=2 ld 2 delete forced;ctrl all show config", false},
        {"rescan;ctrl all show", false},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(Session::isReadOnlyCommandList(Session::normalizedCommandList(item.commands)), item.readOnly)
            << item.commands;
    }
}

} // namespace
