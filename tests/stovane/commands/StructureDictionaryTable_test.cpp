#include "commands/StructureDictionary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

class DictionaryTable : public ::testing::Test {
protected:
    std::unique_ptr<StructureDictionary> owned = std::make_unique<StructureDictionary>();
    StructureDictionary& dictionary = *owned;

    std::string storedType(std::uint32_t member) const
    {
        return std::string(dictionary.member(member).typeName,
                           strnlen(dictionary.member(member).typeName, STRUCTURE_NAME_LENGTH));
    }
};

TEST_F(DictionaryTable, StartsAStructureWithSizeZeroUntilTheSizeIsSet)
{
    ASSERT_TRUE(dictionary.addStructure("ALPHA"));
    EXPECT_EQ(dictionary.structure(0).size, 0u);
    EXPECT_TRUE(dictionary.setStructureSize("ALPHA", 21));
    EXPECT_EQ(dictionary.structure(0).size, 21u);
}

TEST_F(DictionaryTable, IgnoresMembersAndSizesOfUnknownStructures)
{
    dictionary.addStructure("ALPHA");
    EXPECT_FALSE(dictionary.addMember("BETA", "bValue", 0, 1, "VT_BYTE"));
    EXPECT_FALSE(dictionary.setStructureSize("BETA", 4));
    EXPECT_EQ(dictionary.memberCount(), 0u);
    EXPECT_EQ(dictionary.structure(0).size, 0u);
}

TEST_F(DictionaryTable, DropsTheBasicTypePrefix)
{
    struct Case {
        const char* given;
        const char* stored;
    };
    const Case cases[] = {
        {"VT_BYTE", "BYTE"},   {"VT_DWORD []", "DWORD []"},       {"VT_RESERVED", "RESERVED"},
        {"char []", "char []"}, {"PHYSICAL_PORT_INFO []", "PHYSICAL_PORT_INFO []"},
    };
    dictionary.addStructure("ALPHA");
    std::uint32_t offset = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(dictionary.addMember("ALPHA", c.given, offset++, 1, c.given));
        EXPECT_EQ(storedType(dictionary.memberCount() - 1), c.stored) << c.given;
    }
}

TEST_F(DictionaryTable, FindsMembersOnlyInTheirOwnStructure)
{
    dictionary.addStructure("ALPHA");
    dictionary.addStructure("BETA");
    dictionary.addMember("BETA", "wValue", 2, 2, "VT_WORD");
    EXPECT_EQ(dictionary.findMember(0, "wValue"), StructureDictionary::NOT_FOUND);
    const std::uint32_t found = dictionary.findMember(1, "wValue");
    ASSERT_EQ(found, 0u);
    EXPECT_EQ(dictionary.member(found).structureIndex, 1u);
    EXPECT_EQ(dictionary.member(found).offset, 2u);
}

TEST_F(DictionaryTable, CutsLongNamesAndComparesTheirFirst64Characters)
{
    const std::string stored(64, 'N');
    const std::string longer = stored + "TAIL";
    ASSERT_TRUE(dictionary.addStructure(longer.c_str()));
    EXPECT_EQ(std::memcmp(dictionary.structure(0).name, stored.data(), 64), 0);
    EXPECT_EQ(dictionary.findStructure(stored.c_str()), 0u);
    EXPECT_EQ(dictionary.findStructure((stored + "OTHER").c_str()), 0u);
    EXPECT_EQ(dictionary.findStructure(std::string(63, 'N').c_str()), StructureDictionary::NOT_FOUND);
    ASSERT_TRUE(dictionary.addMember(stored.c_str(), longer.c_str(), 0, 1, "VT_BYTE"));
    EXPECT_EQ(dictionary.findMember(0, stored.c_str()), 0u);
}

TEST_F(DictionaryTable, PadsShortNamesWithNulCharacters)
{
    dictionary.addStructure("ALPHA");
    const char* name = dictionary.structure(0).name;
    for (std::uint32_t i = 5; i < STRUCTURE_NAME_LENGTH; ++i) {
        EXPECT_EQ(name[i], '\0');
    }
}

TEST_F(DictionaryTable, RefusesStructuresBeyondItsCapacity)
{
    for (std::uint32_t i = 0; i < StructureDictionary::MAX_STRUCTURES; ++i) {
        ASSERT_TRUE(dictionary.addStructure(("S" + std::to_string(i)).c_str()));
    }
    EXPECT_FALSE(dictionary.addStructure("ONE_TOO_MANY"));
    EXPECT_EQ(dictionary.structureCount(), StructureDictionary::MAX_STRUCTURES);
    EXPECT_EQ(dictionary.findStructure("ONE_TOO_MANY"), StructureDictionary::NOT_FOUND);
}

TEST_F(DictionaryTable, RefusesMembersBeyondItsCapacity)
{
    dictionary.addStructure("ALPHA");
    for (std::uint32_t i = 0; i < StructureDictionary::MAX_MEMBERS; ++i) {
        ASSERT_TRUE(dictionary.addMember("ALPHA", ("m" + std::to_string(i)).c_str(), i, 1, "VT_BYTE"));
    }
    EXPECT_FALSE(dictionary.addMember("ALPHA", "oneTooMany", 0, 1, "VT_BYTE"));
    EXPECT_EQ(dictionary.memberCount(), StructureDictionary::MAX_MEMBERS);
    EXPECT_EQ(dictionary.findMember(0, "oneTooMany"), StructureDictionary::NOT_FOUND);
}

} // namespace
