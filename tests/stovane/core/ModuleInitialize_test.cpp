#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ModelTrees.h"
#include "TestOperations.h"
#include "common/ApplicationName.h"
#include "core/EventSourceCreatorRegistry.h"
#include "core/EventSourceMAVEModTreeDelta.h"
#include "core/MAVEModSwitches.h"
#include "core/ModuleInitialize.h"
#include "interface/MAVEModNames.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

namespace {

using TestSupport::fileText;

const char* const TREE_DELTA = Interface::MAVEMod::EventSourceTreeDelta::EVENT_SOURCE_MAVEMOD_TREE_DELTA;

// Runs the block in the directory and goes back afterwards.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& path) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~WorkingDirectory() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

// The switches and the registry live for the whole process, so the steps run in order in
// one test.
TEST(ModuleInitializeTest, SetsTheSwitchesAndRegistersTheTreeDeltaSourceOnce)
{
    EventSourceRecord* record = nullptr;
    EXPECT_FALSE(EventSourceCreatorRegistry::Find(TREE_DELTA, record));

    Interface::MAVEMod::Initialize(false, false);
    EXPECT_FALSE(Interface::MAVEMod::IsDebugXMLFileEnabled());
    EXPECT_FALSE(Interface::MAVEMod::IsProfilingEnabled());
    ASSERT_TRUE(EventSourceCreatorRegistry::Find(TREE_DELTA, record));
    EventSourceCreatorBase* firstCreator = record->creator.get();
    std::unique_ptr<Core::EventSource> source(firstCreator->Create());
    EXPECT_NE(dynamic_cast<EventSourceMAVEModTreeDelta*>(source.get()), nullptr);

    Interface::MAVEMod::Initialize(true, true);
    EXPECT_TRUE(Interface::MAVEMod::IsDebugXMLFileEnabled());
    EXPECT_TRUE(Interface::MAVEMod::IsProfilingEnabled());
    ASSERT_TRUE(EventSourceCreatorRegistry::Find(TREE_DELTA, record));
    EXPECT_EQ(record->creator.get(), firstCreator);
}

// With the switch on, re-enumerating a device below the root rewrites the debug XML file
// with the whole tree.
TEST(ModuleInitializeTest, DebugXMLSwitchMakesReenumerationWriteTheWholeTree)
{
    Interface::MAVEMod::Initialize(true, false);
    TestSupport::TempDirectory directory;
    WorkingDirectory inside(directory.path());
    CoreTest::RootHolder holder;
    CoreTest::Publish(holder.Root(), Interface::MAVEMod::Device::ATTR_NAME_TYPE, "R");
    Common::shared_ptr<CoreTest::Controller> controller(new CoreTest::Controller("c"));
    CoreTest::Publish(*controller, Interface::MAVEMod::Device::ATTR_NAME_TYPE, "C");
    holder.Root().PublishDevice(controller);
    const std::string file = directory.file((Common::getApplicationName() + ".xml").c_str());
    std::ofstream(file) << "stale";

    controller->Refresh();

    EXPECT_EQ(fileText(file), "<R><Attribute ATTR_NAME_TYPE=\"R\" /><C><Attribute ATTR_NAME_TYPE=\"C\" />"
                              "<Attribute ATTR_NAME_UNIQUE_ID=\"root,c\" /></C></R>");
    Interface::MAVEMod::Initialize(false, false);
}

}  // namespace
