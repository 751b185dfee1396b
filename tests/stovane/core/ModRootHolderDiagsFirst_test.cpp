/*
 * Makes the request for the diagnostic copy the first request for the process-wide root, and
 * checks that it creates the root, discovers it and hands out a separate copy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedRootTree.h"
#include "core/CYUDModRoot.h"
#include "core/DeviceFactory.h"

namespace {

using namespace CoreTest;

// The diagnostic report asks for its copy before anything else asked for the root.
TEST(ModRootHolderDiagsFirstTest, CreatesTheRootWithDiscoveryAndCopiesIt)
{
    Core::DeviceFactory::SetRootCreator(CreateScriptedRoot);
    Common::shared_ptr<Core::Device> copy = CYUDModRoot::GetModRootForDiags();
    ASSERT_TRUE(copy);
    Common::shared_ptr<Core::Device> root = CYUDModRoot::GetModRoot(true);
    ASSERT_TRUE(root);
    EXPECT_NE(copy.get(), root.get());
    // GetModRoot(true) adds no discovery, so the one recorded here came from the copy request.
    EXPECT_EQ(TheScriptedRoot().predicates.size(), 1u);
    EXPECT_EQ(ChildKeys(*copy), (std::vector<std::string>{"ss", "ctrl"}));
    EXPECT_EQ(ChildKeys(*copy), ChildKeys(*root));
}

}  // namespace
