#include "commands/BasicTypeProxies.h"
#include "commands/TypeProxy.h"
#include "commands/TypeProxyFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

std::string render(const TypeProxy& proxy, const Bytes& bytes)
{
    Common::string text("stale");
    const std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
    proxy.toString(bytes.data(), size, text);
    return std::string(text.view());
}

struct RenderCase {
    const char* typeName;
    Bytes bytes;
    std::string text;
};

void PrintTo(const RenderCase& c, std::ostream* out) { *out << c.typeName << " from " << c.bytes.size() << " bytes"; }

class BasicProxyRendering : public ::testing::TestWithParam<RenderCase> {
protected:
    void SetUp() override { registerBasicTypeProxies(); }
};

TEST_P(BasicProxyRendering, RendersTheMemberBytes)
{
    const RenderCase& c = GetParam();
    const Common::shared_ptr<TypeProxy> proxy = TypeProxyFactory().getTypeProxy(c.typeName);
    ASSERT_TRUE(proxy);
    EXPECT_EQ(render(*proxy, c.bytes), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    ByTypeName, BasicProxyRendering,
    ::testing::Values(
        RenderCase{"BYTE", {0x7F}, "0x7F"},
        RenderCase{"BYTE []", {0x01, 0xAB}, "0x01 0xAB"},
        RenderCase{"BYTE []", {}, ""},
        RenderCase{"WORD", {0x34, 0x12}, "0x1234"},
        RenderCase{"WORD []", {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80}, "0x0001 0xFFFF 0x8000"},
        RenderCase{"DWORD", {0x78, 0x56, 0x34, 0x12}, "0x12345678"},
        RenderCase{"DWORD []", {0x78, 0x56, 0x34, 0x12, 0xAA, 0xBB}, "0x12345678"},
        RenderCase{"QWORD", {0x01, 0, 0, 0, 0, 0, 0, 0}, "0x0000000000000001"},
        RenderCase{"QWORD []", {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0xF1}, "0xF102030405060708"},
        RenderCase{"char", {'Z'}, "Z"},
        RenderCase{"char []", {'A', 'B', 0, 0}, std::string("AB\0\0", 4)},
        RenderCase{"RESERVED", {0x55}, ""},
        RenderCase{"RESERVED []", {1, 2, 3}, ""}));

TEST(HexTypeProxy, IsNamedUnknownAndRendersBytes)
{
    const HexTypeProxy proxy;
    EXPECT_EQ(std::string(proxy.getName().view()), "[unknown]");
    EXPECT_EQ(render(proxy, {0x00, 0x0F, 0xF0}), "0x00 0x0F 0xF0");
}

struct ParseCase {
    std::uint32_t width;
    std::string text;
    Bytes parsed;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.width << "-byte items from \"" << c.text << "\""; }

class NumberParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(NumberParsing, ReadsTheRenderedFormBack)
{
    const ParseCase& c = GetParam();
    Bytes member(c.parsed.size(), 0xEE);
    EXPECT_TRUE(TypeProxyText::parseNumbers(member.data(), static_cast<std::uint32_t>(member.size()), c.width,
                                            Common::string(std::string_view(c.text))));
    EXPECT_EQ(member, c.parsed);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, NumberParsing,
    ::testing::Values(ParseCase{1, "0x01 0xAB", {0x01, 0xAB}},
                      ParseCase{1, "1 ab", {0x01, 0xAB}},
                      ParseCase{2, "0x1234", {0x34, 0x12}},
                      ParseCase{2, "  0X1 \t 0xffff ", {0x01, 0x00, 0xFF, 0xFF}},
                      ParseCase{4, "0x12345678", {0x78, 0x56, 0x34, 0x12}},
                      ParseCase{8, "0xF102030405060708", {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0xF1}},
                      ParseCase{1, "0xff 0x0", {0xFF, 0x00}},
                      ParseCase{2, "0x0001 ffff", {0x01, 0x00, 0xFF, 0xFF}},
                      ParseCase{8, "ffffffffffffffff", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
                      ParseCase{1, "", {}}));

class NumberParsingRefusal : public ::testing::TestWithParam<std::string> {};

TEST_P(NumberParsingRefusal, LeavesTheMemberUnchanged)
{
    Bytes member = {0x11, 0x22, 0x33, 0x44};
    EXPECT_FALSE(TypeProxyText::parseNumbers(member.data(), 4, 2, Common::string(std::string_view(GetParam()))));
    EXPECT_EQ(member, (Bytes{0x11, 0x22, 0x33, 0x44}));
}

INSTANTIATE_TEST_SUITE_P(BadTexts, NumberParsingRefusal,
                         ::testing::Values("", "0x0001", "0x0001 0x0002 0x0003", "0x0001 0x10000", "0x0001 zz",
                                           "0x0001 0x", "0x0001 -1", "0x0001 0x+1", "0x0001 00000",
                                           "0x0001 0x00000"));

TEST(StringTypeProxy, CutsLongTextsAndFillsShortOnesWithNul)
{
    const StringTypeProxy proxy("char []");
    Bytes member(4, 0xEE);
    EXPECT_TRUE(proxy.fromString(member.data(), 4, Common::string("ABCDEF")));
    EXPECT_EQ(member, (Bytes{'A', 'B', 'C', 'D'}));
    EXPECT_TRUE(proxy.fromString(member.data(), 4, Common::string("X")));
    EXPECT_EQ(member, (Bytes{'X', 0, 0, 0}));
}

TEST(NullTypeProxy, WritesZeroBytes)
{
    const NullTypeProxy proxy("RESERVED []");
    Bytes member = {1, 2, 3};
    EXPECT_TRUE(proxy.fromString(member.data(), 3, Common::string("ignored")));
    EXPECT_EQ(member, (Bytes{0, 0, 0}));
}

TEST(TypeProxyFactory, KeepsTheFirstProxyOfAName)
{
    registerBasicTypeProxies();
    TypeProxyFactory factory;
    const Common::shared_ptr<TypeProxy> first = factory.getTypeProxy("BYTE");
    factory.registerTypeProxy(Common::shared_ptr<TypeProxy>(new NullTypeProxy("BYTE")));
    registerBasicTypeProxies();
    EXPECT_EQ(factory.getTypeProxy("BYTE"), first);
    EXPECT_EQ(render(*factory.getTypeProxy("BYTE"), {0x5A}), "0x5A");
}

TEST(TypeProxyFactory, MatchesWholeNamesOnly)
{
    TypeProxyFactory factory;
    factory.registerTypeProxy(Common::shared_ptr<TypeProxy>(new NullTypeProxy("LOOKUP_TEST")));
    EXPECT_TRUE(factory.getTypeProxy("LOOKUP_TEST"));
    EXPECT_FALSE(factory.getTypeProxy("LOOKUP_TEST []"));
    EXPECT_FALSE(factory.getTypeProxy("LOOKUP"));
    EXPECT_FALSE(factory.getTypeProxy("lookup_test"));
}

TEST(TypeProxyFactory, SharesTheRegisteredProxy)
{
    TypeProxyFactory factory;
    factory.registerTypeProxy(Common::shared_ptr<TypeProxy>(new NullTypeProxy("SHARE_TEST")));
    const Common::shared_ptr<TypeProxy> proxy = factory.getTypeProxy("SHARE_TEST");
    EXPECT_EQ(proxy.use_count(), 2u);
}

TEST(TypeProxyFactory, IgnoresAnEmptyProxy)
{
    TypeProxyFactory factory;
    factory.registerTypeProxy(Common::shared_ptr<TypeProxy>());
    EXPECT_FALSE(factory.getTypeProxy(""));
}

} // namespace
