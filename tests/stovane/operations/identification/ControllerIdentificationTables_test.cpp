#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "interface/GlobalCapabilityMask.h"
#include "operations/identification/ControllerIdentificationTables.h"

namespace {

using namespace Operations;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

std::string text(const Common::string& value)
{
    return std::string(value.c_str());
}

TEST(ControllerIdentificationTablesTest, KeysAreLookedUpByExactText)
{
    struct Case {
        const char* key;
        const char* name;
    };
    const Case cases[] = {
        {"272380753", "ATTR_VALUE_CONTROLLER_NAME_QUINDEL"},
        {"272373624", "ATTR_VALUE_CONTROLLER_NAME_FELDSPORN"},
        {"236011665", "ATTR_VALUE_CONTROLLER_NAME_RASKE"},
        {"0272380753", ""},
        {"0x103C3245", ""},
        {"", ""},
        {"MALVORTH 2000   ", "ATTR_VALUE_CONTROLLER_NAME_MALVORTH"},
        {"MALVORTH 2000", ""},
        {"ORAM TALVEN 1000", ""},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(text(lookupControllerNameByBoardId(Common::string(test.key))), test.name) << test.key;
    }
}

TEST(ControllerIdentificationTablesTest, GenericSupportNamesUnknownKeysWhenItIsOn)
{
    Mask::m_EnableGenericControllerSupport.store(true);
    EXPECT_EQ(text(lookupControllerNameByBoardId(Common::string("12345"))), "ATTR_VALUE_CONTROLLER_NAME_GENERIC");
    EXPECT_EQ(text(lookupControllerNameByBoardId(Common::string("272380753"))), "ATTR_VALUE_CONTROLLER_NAME_QUINDEL");
    Mask::m_EnableGenericControllerSupport.store(false);
    EXPECT_EQ(text(lookupControllerNameByBoardId(Common::string("12345"))), "");
}

TEST(ControllerIdentificationTablesTest, FamiliesOfNamesInsideAndOutsideTheTable)
{
    struct Case {
        const char* name;
        const char* family;
    };
    const Case cases[] = {
        {"ATTR_VALUE_CONTROLLER_NAME_QUINDEL", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKELVARN"},
        {"ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_ZOQ_KESTOV"},
        {"ATTR_VALUE_CONTROLLER_NAME_GENERIC", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN"},
        {"", ""},
        {"ATTR_VALUE_CONTROLLER_NAME_NOBODY", ""},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(text(lookupControllerFirmwareFamily(Common::string(test.name))), test.family) << test.name;
    }
}

TEST(ControllerIdentificationTablesTest, StorageSystemsAndBusTypes)
{
    EXPECT_EQ(text(lookupStorageSystemNameByProductId(Common::string(storageProductId(0)))),
              "ATTR_VALUE_STORAGE_SYSTEM_NAME_ORAM_TALVEN");
    EXPECT_EQ(text(lookupStorageSystemNameByProductId(Common::string(storageProductId(6)))),
              "ATTR_VALUE_STORAGE_SYSTEM_NAME_BRAMOLEN_SAS_LFF");
    EXPECT_EQ(text(lookupStorageSystemNameByProductId(Common::string("ORAM TALVEN"))), "");
    EXPECT_EQ(text(busTypeName(2)), "ATTR_VALUE_BUS_TYPE_PCI");
    EXPECT_EQ(text(busTypeName(4)), "ATTR_VALUE_BUS_TYPE_FIBRE");
    EXPECT_EQ(text(busTypeName(7)), "");
}

TEST(ControllerIdentificationTablesTest, TablesHoldTheirRowsInKeyOrder)
{
    const IdentificationTable& controllers = controllerNameTable();
    ASSERT_EQ(controllers.size(), 68u);
    auto entry = controllers.begin();
    EXPECT_EQ(entry->first, "2156275746");
    EXPECT_EQ((++entry)->first, "236011632");
    std::set<std::string> names;
    for (const auto& row : controllers) {
        names.insert(row.second);
    }
    EXPECT_EQ(names.size(), 43u);
    EXPECT_EQ(firmwareFamilyTable().size(), 44u);
    EXPECT_EQ(storageSystemNameTable().size(), 16u);
}

// Discovery may look names up on several threads at once; the tables are complete for each
// of them (the thread sanitizer run catches an unguarded fill).
TEST(ControllerIdentificationTablesTest, ConcurrentLookupsAllSeeTheWholeTables)
{
    std::vector<std::string> answers(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        threads.emplace_back([&answers, i] {
            answers[i] = text(lookupControllerFirmwareFamily(lookupControllerNameByBoardId(Common::string("236011632"))));
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::string& answer : answers) {
        EXPECT_EQ(answer, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PARALLEL_SCSI");
    }
}

} // namespace
