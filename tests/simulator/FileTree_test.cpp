// The generated file tree's path handling: normal forms, the roots it covers, and lookups
// through links, absolute and relative, in the middle of a path and at its end.
#include <string>

#include <gtest/gtest.h>

#include "simulator/machine/FileTree.h"

using Simulator::FileTree;
using Simulator::TreeNode;

TEST(FileTree, PathsTakeOneNormalForm)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/", "/"},           {"", "/"},           {"/sys/block", "/sys/block"}, {"//sys///block/", "/sys/block"},
        {"/sys/./block", "/sys/block"}, {"/sys/x/../block", "/sys/block"}, {"/..", "/"}, {"sys/block", "/sys/block"},
        {"/sys/block/.", "/sys/block"}, {"/sys/block/..", "/sys"},
    };
    for (const auto& [path, normal] : cases)
        EXPECT_EQ(FileTree::normal(path), normal) << path;
    EXPECT_EQ(FileTree::parentOf("/sys/block/sda"), "/sys/block");
    EXPECT_EQ(FileTree::parentOf("/sys"), "/");
}

TEST(FileTree, LookupsFollowLinksAndCoverOnlyTheTreesRoots)
{
    FileTree tree;
    tree.addFile("/sys/devices/unit0/unique_id", "ID0\n");
    tree.addLink("/sys/block/sda/device", "../../devices/unit0");
    tree.addLink("/dev/disk", "/sys/block");
    EXPECT_TRUE(tree.covers("/sys/anything"));
    EXPECT_TRUE(tree.covers("//dev/./x"));
    EXPECT_FALSE(tree.covers("/home/sys"));
    EXPECT_FALSE(tree.covers("/"));
    std::string resolved;
    const TreeNode* file = tree.find("/sys/block/sda/device/unique_id", true, &resolved);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->content, "ID0\n");
    EXPECT_EQ(resolved, "/sys/devices/unit0/unique_id");
    ASSERT_NE(tree.find("/dev/disk/sda/device/unique_id", true, &resolved), nullptr);
    EXPECT_EQ(resolved, "/sys/devices/unit0/unique_id");
    const TreeNode* link = tree.find("/sys/block/sda/device", false, &resolved);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->type, TreeNode::Type::link);
    EXPECT_EQ(resolved, "/sys/block/sda/device");
    EXPECT_EQ(tree.find("/sys/block/sdb", true), nullptr);
    ASSERT_NE(tree.find("/", true, &resolved), nullptr);
    EXPECT_EQ(resolved, "/");
}

// A lookup through a link is remembered; entries added, removed or replaced after it must
// still decide the next lookup of the same path.
TEST(FileTree, LookupsThroughLinksSeeLaterChangesToTheTree)
{
    FileTree tree;
    tree.addLink("/sys/block/sda/device", "../../devices/unit0");
    tree.addLink("/sys/devices/unit0/below", "/sys/devices/unit1");
    const std::string throughLink = "/sys/block/sda/device/unique_id";
    EXPECT_EQ(tree.find(throughLink, true), nullptr);
    tree.addFile("/sys/devices/unit0/unique_id", "ID0\n");
    const TreeNode* added = tree.find(throughLink, true);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->content, "ID0\n");
    tree.rewrite("/sys/devices/unit0/unique_id", "ID1\n");
    ASSERT_NE(tree.find(throughLink, true), nullptr);
    EXPECT_EQ(tree.find(throughLink, true)->content, "ID1\n");
    tree.remove("/sys/devices/unit0/unique_id");
    EXPECT_EQ(tree.find(throughLink, true), nullptr);
    tree.addFile("/sys/devices/unit1/unique_id", "ID2\n");
    tree.remove("/sys/block/sda/device");
    tree.addLink("/sys/block/sda/device", "../../devices/unit1");
    std::string resolved;
    ASSERT_NE(tree.find(throughLink, true, &resolved), nullptr);
    EXPECT_EQ(resolved, "/sys/devices/unit1/unique_id");
    EXPECT_EQ(tree.find("/sys/block/sda/device", false)->type, TreeNode::Type::link);
    ASSERT_NE(tree.find("/sys/block/sda/device", true, &resolved), nullptr);
    EXPECT_EQ(resolved, "/sys/devices/unit1");
}

// Entries come mostly but not always in name order ("sdz" before "sdaa"); a folder's listing,
// a lookup through it and a removal from it must see its names in order all the same, also
// after entries were added to a folder already listed.
TEST(FileTree, FoldersFilledOutOfNameOrderListAndResolveInNameOrder)
{
    FileTree tree;
    for (const char* name : {"sdb", "sdz", "sdaa", "sda"})
        tree.addDevice(std::string("/dev/") + name, true, 0);
    tree.addLink("/sys/block/all", "/dev");
    EXPECT_EQ(tree.list("/dev").value(), (std::vector<std::string>{".", "..", "sda", "sdaa", "sdb", "sdz"}));
    tree.addDevice("/dev/sd0", true, 0);
    tree.addDevice("/dev/sdab", true, 0);
    ASSERT_NE(tree.find("/sys/block/all/sdab", true), nullptr);
    EXPECT_EQ(tree.find("/sys/block/all/sdab", true)->type, TreeNode::Type::device);
    tree.remove("/dev/sdb");
    tree.addDevice("/dev/sdc", true, 0);
    tree.remove("/dev/sd0");
    EXPECT_EQ(tree.list("/sys/block/all").value(), (std::vector<std::string>{".", "..", "sda", "sdaa", "sdab", "sdc", "sdz"}));
    EXPECT_EQ(tree.find("/sys/block/all/sdb", true), nullptr);
    EXPECT_TRUE(tree.covers("/dev/sdc"));
}
