/*
 * Pins the two constant tables that decide which operations the shell enables for each device
 * type. The expected layout is written out here a second time, so a change to a table has to be
 * made in these tests as well. Position matters, since the pairs are enabled in table order: the
 * shell table is checked as consecutive runs of one type, the embedded table pair by pair. Further
 * tests rule out duplicates, check pairs that must stay off and check the form of the names.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "cli/target/OperationFilterTable.h"

namespace {

struct TypeRow {
    const char* type;
    // Length of the type's run; the start of each run is the sum of the counts before it.
    std::size_t count;
    const char* first;
    const char* last;
};

// Per device type, in the order of each type's first pair: how many operations the shell
// enables and the first and last of them.
const TypeRow SHELL_TYPES[] = {
    {"ATTR_VALUE_TYPE_MOD_ROOT", 9, "OPERATION_DISCOVER_HOST_BUS_ADAPTERS", "OPERATION_WRITE_CACHE_SETTINGS"},
    {"ATTR_VALUE_TYPE_STORAGE_SYSTEM", 27, "OPERATION_READ_STORAGE_SYSTEM_INFO", "OPERATION_READ_CONFIGURATION_DATA"},
    {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", 6, "OPERATION_DISCOVER_SEPS", "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO"},
    {"ATTR_VALUE_TYPE_DRIVE_CAGE", 4, "OPERATION_DISCOVER_PHYSICAL_DRIVES", "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", 27, "OPERATION_READ_ARRAY_CONTROLLER_INFO",
     "OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES"},
    {"ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER", 4, "OPERATION_DISCOVER_NON_VANTIS_PHYSICAL_DRIVES",
     "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO"},
    {"ATTR_VALUE_TYPE_ARRAY", 22, "OPERATION_READ_ARRAY_INFO", "OPERATION_WRITE_REFRESH_LOGICAL_DRIVES"},
    {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", 9, "OPERATION_READ_PHYSICAL_DRIVE_INFO", "OPERATION_WRITE_FAIL_PHYSICAL_DRIVE"},
    {"ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE", 3, "OPERATION_READ_EXTENDED_INFO",
     "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO"},
    {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", 23, "OPERATION_READ_LOGICAL_DRIVE_INFO", "OPERATION_READ_SSD_CACHE_STATS"},
    {"ATTR_VALUE_TYPE_MIRROR_GROUP", 1, "OPERATION_ASSOCIATION_MIRROR_GROUP_PHYSICAL_DRIVE",
     "OPERATION_ASSOCIATION_MIRROR_GROUP_PHYSICAL_DRIVE"},
    {"ATTR_VALUE_TYPE_PARITY_GROUP", 1, "OPERATION_ASSOCIATION_PARITY_GROUP_PHYSICAL_DRIVE",
     "OPERATION_ASSOCIATION_PARITY_GROUP_PHYSICAL_DRIVE"},
    {"ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER", 1, "OPERATION_READ_FAILED_ARRAY_CONTROLLER_PRESENTATION",
     "OPERATION_READ_FAILED_ARRAY_CONTROLLER_PRESENTATION"},
    {"ATTR_VALUE_TYPE_SEP", 7, "OPERATION_READ_SEP_PRESENTATION", "OPERATION_READ_SEP_INFO"},
    {"ATTR_VALUE_TYPE_INITIATOR", 3, "OPERATION_WRITE_MANAGE_CONNECTION_NAME", "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO"},
    {"ATTR_VALUE_TYPE_HBA", 1, "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO", "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO"},
    {"ATTR_VALUE_TYPE_TAPE_DRIVE", 1, "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO", "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO"},
    {"ATTR_VALUE_TYPE_EXPANDER", 1, "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO", "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO"},
};

// Compared index by index with the embedded table, so the order here has to match as well as the
// contents.
const std::pair<const char*, const char*> EMBEDDED_PAIRS[] = {
    {"ATTR_VALUE_TYPE_STORAGE_SYSTEM", "OPERATION_WRITE_SET_BOOT_VOLUME"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_BOOT_CONTROLLER"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_BOOT_VOLUME"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SET_SPLIT_READCACHE"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_DISCOVER_REMOTE_VOLUMES"},
    {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_READ_ARRAY_CONTROLLER_BOOTABLE_STATUS"},
};

TEST(OperationFilterTable, EachDeviceTypeHoldsItsOperationsInOneRunInOrder)
{
    // Start of the current run. The first two rows hold 9 and 27 pairs, so the storage enclosure's
    // six pairs are expected at indexes 36 to 41.
    std::size_t position = 0;
    for (const TypeRow& row : SHELL_TYPES) {
        SCOPED_TRACE(row.type);
        // Stops the test before a run would read beyond the end of the table.
        ASSERT_LE(position + row.count, Target::SHELL_OPERATION_PAIRS.size());
        for (std::size_t index = position; index < position + row.count; ++index) {
            EXPECT_STREQ(Target::SHELL_OPERATION_PAIRS[index].deviceType, row.type);
        }
        // Within a run each entry is compared by type, while the operation names are compared at
        // its two ends.
        EXPECT_STREQ(Target::SHELL_OPERATION_PAIRS[position].operation, row.first);
        EXPECT_STREQ(Target::SHELL_OPERATION_PAIRS[position + row.count - 1].operation, row.last);
        position += row.count;
    }
    // Adds up the rows above, not the table itself. A pair added to the table after the last run
    // shows up in the total of 156 checked by NoPairOccursTwiceInTheTwoTables.
    EXPECT_EQ(position, std::size_t{150});
}

TEST(OperationFilterTable, EmbeddedTableHoldsTheSixBootAndRemoteVolumePairs)
{
    // Has to be an ASSERT: with different sizes the loop would index past the shorter list.
    ASSERT_EQ(Target::EMBEDDED_OPERATION_PAIRS.size(), std::size(EMBEDDED_PAIRS));
    for (std::size_t index = 0; index < Target::EMBEDDED_OPERATION_PAIRS.size(); ++index) {
        EXPECT_STREQ(Target::EMBEDDED_OPERATION_PAIRS[index].deviceType, EMBEDDED_PAIRS[index].first);
        EXPECT_STREQ(Target::EMBEDDED_OPERATION_PAIRS[index].operation, EMBEDDED_PAIRS[index].second);
    }
}

TEST(OperationFilterTable, NoPairOccursTwiceInTheTwoTables)
{
    // Holds strings, so two entries count as equal by their text and not by the address of their
    // literals.
    std::set<std::pair<std::string, std::string>> seen;
    // A braced list needs a single element type, so the loop walks plain data pointers. These
    // carry no length, which is why the size is found again by comparing the pointer.
    for (const auto* table : {Target::SHELL_OPERATION_PAIRS.data(), Target::EMBEDDED_OPERATION_PAIRS.data()}) {
        const std::size_t size =
            table == Target::SHELL_OPERATION_PAIRS.data() ? Target::SHELL_OPERATION_PAIRS.size() : Target::EMBEDDED_OPERATION_PAIRS.size();
        for (std::size_t index = 0; index < size; ++index) {
            // emplace reports false in second when the pair is already in the set, so a pair found
            // in both tables fails here just like one repeated within a table.
            EXPECT_TRUE(seen.emplace(table[index].deviceType, table[index].operation).second)
                << table[index].deviceType << " " << table[index].operation;
        }
    }
    // 150 shell pairs and 6 embedded ones. A duplicate would lower the number and a new pair would
    // raise it.
    EXPECT_EQ(seen.size(), std::size_t{156});
}

// Registered operations that the shell leaves off on these device types.
TEST(OperationFilterTable, PairsLeftOffAreInNeitherTable)
{
    const std::pair<const char*, const char*> leftOff[] = {
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_DISCOVER_EXTERNAL_ARRAY_CONTROLLERS"},
        {"ATTR_VALUE_TYPE_HBA", "OPERATION_DISCOVER_STORAGE_ENCLOSURES"},
        {"ATTR_VALUE_TYPE_EXPANDER", "OPERATION_DISCOVER_PHYS"},
        {"ATTR_VALUE_TYPE_SEP", "OPERATION_DISCOVER_PHYS"},
        // The automatic configuration and its two steps: autoconfig creates through the
        // logical-drive creation instead.
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_AUTO_CONFIGURE_STORAGE"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE"},
        {"ATTR_VALUE_TYPE_STORAGE_SYSTEM", "OPERATION_WRITE_AUTO_CONFIGURE_STORAGE"},
        {"ATTR_VALUE_TYPE_STORAGE_SYSTEM", "OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE"},
        {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_CONFIGURE_UNUSED_SPACE"},
    };
    // The table parameter is generic so that one lambda serves both tables. Type and operation are
    // taken as std::string to make the comparisons go by text; two const char pointers would be
    // compared by address.
    const auto holds = [](const auto& table, const std::string& type, const std::string& operation) {
        for (const Target::OperationPair& pair : table) {
            if (pair.deviceType == type && pair.operation == operation) {
                return true;
            }
        }
        return false;
    };
    // Both tables are searched, because a pair missing from the shell table would still be enabled
    // by the embedded filter if it stood there.
    for (const auto& [type, operation] : leftOff) {
        EXPECT_FALSE(holds(Target::SHELL_OPERATION_PAIRS, type, operation)) << type << " " << operation;
        EXPECT_FALSE(holds(Target::EMBEDDED_OPERATION_PAIRS, type, operation)) << type << " " << operation;
    }
}

TEST(OperationFilterTable, NamesAreTypeAndOperationTexts)
{
    for (const Target::OperationPair& pair : Target::SHELL_OPERATION_PAIRS) {
        // rfind with start position 0 can match only at the very beginning, so a result of 0 means
        // that the text starts with the prefix; any other text gives npos. The embedded names need
        // no such check, as they are compared in full above.
        EXPECT_EQ(std::string(pair.deviceType).rfind("ATTR_VALUE_TYPE_", 0), 0u) << pair.deviceType;
        EXPECT_EQ(std::string(pair.operation).rfind("OPERATION_", 0), 0u) << pair.operation;
    }
}

} // namespace
