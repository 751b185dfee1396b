/*
 * Checks how raw diagnostic bytes become text along two routes: type proxies looked up by type
 * name, and formatter functions called directly. The fixture registers the proxies, then its
 * render helper finds one, runs it over a byte buffer and returns the text, which a table of cases
 * compares with the expected string. Other tests pin down the registered names and show that
 * registering again is harmless. The last ones call the formatters and the byte order helpers
 * without the fixture. Registration is shared by separate factory objects, so it has to come
 * before a lookup, whichever factory makes it.
 */
#include "diagnostics/records/ValueFormatters.h"

#include "commands/TypeProxyFactory.h"
#include "diagnostics/DiagnosticTypeProxies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Goes through the view, which carries its length, so zero bytes inside the value survive the
// comparison, as the four-character "abc\0" case needs.
std::string text(const Common::string& value)
{
    return std::string(value.view());
}

class RegisteredProxies : public ::testing::Test {
protected:
    // Runs once for each suite built on this fixture, so also for the derived MemberText suite.
    // Registration therefore has to tolerate being repeated within one process.
    static void SetUpTestSuite() { Diagnostics::registerDiagnosticTypeProxies(); }

    static std::string render(const char* typeName, const Bytes& bytes)
    {
        const Common::shared_ptr<TypeProxy> proxy = TypeProxyFactory().getTypeProxy(typeName);
        EXPECT_TRUE(proxy) << typeName;
        // The expectation above records a failure but lets the function go on, so a null proxy
        // must be caught before it is dereferenced.
        if (!proxy) {
            return "<no proxy>";
        }
        // Starts with text in it so that a proxy which appends, or leaves the output alone when it
        // has nothing to show, fails the cases that expect an empty string.
        Common::string out("old content");
        const std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
        proxy->toString(bytes.data(), size, out);
        return text(out);
    }
};

struct RenderCase {
    const char* typeName;
    Bytes bytes;
    std::string text;
};

void PrintTo(const RenderCase& c, std::ostream* out) { *out << c.typeName << " from " << c.bytes.size() << " bytes"; }

class MemberText : public RegisteredProxies, public ::testing::WithParamInterface<RenderCase> {};

TEST_P(MemberText, RendersTheMemberBytesByTheirTypeName)
{
    const RenderCase& c = GetParam();
    EXPECT_EQ(render(c.typeName, c.bytes), c.text) << c.typeName;
}

// Multi-byte values are read low byte first: 0x34, 0x12 gives 0x1234. Arrays drop an incomplete
// last element, so five bytes as WORD [] give two words and the 0xFF is lost. A single value with
// too few bytes gives empty text. Cases are named by index because type names hold spaces and
// brackets, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    TypeNames, MemberText,
    ::testing::Values(RenderCase{"BYTE", {0x05}, "0x05"},
                      RenderCase{"BYTE []", {0x01, 0xAB, 0x00}, "0x01 0xAB 0x00"},
                      RenderCase{"WORD", {0x34, 0x12}, "0x1234"},
                      RenderCase{"WORD []", {0x01, 0x00, 0x02, 0x00, 0xFF}, "0x0001 0x0002"},
                      RenderCase{"DWORD", {0x78, 0x56, 0x34, 0x12}, "0x12345678"},
                      RenderCase{"DWORD []", {0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, "0x00000001 0xFFFFFFFF"},
                      RenderCase{"QWORD", {0x01, 0, 0, 0, 0, 0, 0, 0}, "0x0000000000000001"},
                      RenderCase{"QWORD []", {0, 0, 0, 0, 0, 0, 0, 0x80, 1, 2, 3}, "0x8000000000000000"},
                      RenderCase{"char []", {'a', 'b', 'c', 0x00}, std::string("abc\0", 4)},
                      RenderCase{"char", {'Z'}, "Z"},
                      RenderCase{"RESERVED []", {1, 2, 3}, ""},
                      RenderCase{"RESERVED", {7}, ""},
                      RenderCase{"DWORD", {}, ""},
                      RenderCase{"WORD", {0x12}, ""},
                      RenderCase{"QWORD", {1, 2, 3, 4, 5, 6, 7}, ""}),
    [](const ::testing::TestParamInfo<RenderCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(RegisteredProxies, KnowsTheTwelveTypeNamesExactly)
{
    Diagnostics::registerDiagnosticTypeProxies();
    const TypeProxyFactory factory;
    for (const char* name : {"BYTE", "WORD", "DWORD", "QWORD", "BYTE []", "WORD []", "DWORD []", "QWORD []", "char",
                             "char []", "RESERVED", "RESERVED []"}) {
        const Common::shared_ptr<TypeProxy> proxy = factory.getTypeProxy(name);
        ASSERT_TRUE(proxy) << name;
        EXPECT_EQ(proxy->getName(), name);
    }
    // Near misses in letter case, spacing or a trailing blank must find nothing, since the lookup
    // matches the whole name.
    for (const char* name : {"byte", "WORD[]", "INT32", "[unknown]", "DWORD [] ", ""}) {
        EXPECT_FALSE(factory.getTypeProxy(name)) << name;
    }
}

TEST_F(RegisteredProxies, ASecondRegistrationKeepsTheFirstProxies)
{
    // Holding this pointer keeps the first proxy alive, so a replacement could not reappear at the
    // same address and pass the comparison.
    const Common::shared_ptr<TypeProxy> before = TypeProxyFactory().getTypeProxy("WORD");
    Diagnostics::registerDiagnosticTypeProxies();
    EXPECT_EQ(TypeProxyFactory().getTypeProxy("WORD").get(), before.get());
}

TEST(ValueFormatters, RenderValuesAsTheRegisteredProxiesDo)
{
    const std::uint8_t byte = 0x0A;
    const std::uint16_t word = 0x0204;
    const std::uint32_t dword = 0x8000000C;
    const std::int32_t minusTwo = -2;
    EXPECT_EQ(text(Diagnostics::formatByteValue(&byte)), "0x0A");
    EXPECT_EQ(text(Diagnostics::formatWordValue(&word)), "0x0204");
    EXPECT_EQ(text(Diagnostics::formatDWordValue(&dword)), "0x8000000C");
    EXPECT_EQ(text(Diagnostics::formatIntValue(&minusTwo)), "0xFFFFFFFE");
    std::uint32_t sameBits = 0;
    // Copies the bit pattern of -2, 0xFFFFFFFE in two's complement, to show that the signed and
    // unsigned formatters give the same text.
    std::memcpy(&sameBits, &minusTwo, sizeof sameBits);
    EXPECT_EQ(text(Diagnostics::formatDWordValue(&sameBits)), "0xFFFFFFFE");
}

TEST(ValueFormatters, RenderWholeElementsOfArrays)
{
    const std::uint8_t bytes[] = {0x01, 0xAB, 0x00};
    const std::uint16_t words[] = {0x0001, 0xBEEF, 0x7777};
    const std::uint32_t dwords[] = {0x12345678, 0};
    const std::uint64_t qwords[] = {0x0123456789ABCDEFull};
    const std::int32_t ints[] = {-1, 16};
    const std::uint32_t three = 3;
    // The length arguments count bytes, not elements: five bytes hold two whole words, so 0x7777
    // must not appear, and seven bytes hold no whole QWORD.
    const std::uint32_t fiveBytes = 5;
    const std::uint32_t eightBytes = 8;
    const std::uint32_t sevenBytes = 7;
    const std::uint32_t none = 0;
    EXPECT_EQ(text(Diagnostics::formatByteArray(bytes, &three)), "0x01 0xAB 0x00");
    EXPECT_EQ(text(Diagnostics::formatWordArray(words, &fiveBytes)), "0x0001 0xBEEF");
    EXPECT_EQ(text(Diagnostics::formatDWordArray(dwords, &eightBytes)), "0x12345678 0x00000000");
    EXPECT_EQ(text(Diagnostics::formatQWordArray(qwords, &eightBytes)), "0x0123456789ABCDEF");
    EXPECT_EQ(text(Diagnostics::formatQWordArray(qwords, &sevenBytes)), "");
    EXPECT_EQ(text(Diagnostics::formatIntArray(ints, &eightBytes)), "0xFFFFFFFF 0x00000010");
    EXPECT_EQ(text(Diagnostics::formatByteArray(bytes, &none)), "");
}

TEST(ByteOrder, ReversesTheFourBytesOnThisHost)
{
    const std::uint8_t inMemory[] = {0x12, 0x34, 0x56, 0x78};
    std::uint32_t value = 0;
    std::memcpy(&value, inMemory, sizeof value);
    // On a little-endian host the bytes load as 0x78563412 and convert to 0x12345678, which lies
    // in memory as 78 56 34 12. A big-endian host would need no swap, so the expected bytes hold
    // for little-endian hosts.
    const std::uint32_t bigEndian = Diagnostics::hostToBigEndian32(value);
    std::uint8_t converted[4];
    std::memcpy(converted, &bigEndian, sizeof converted);
    EXPECT_EQ(Bytes(converted, converted + 4), (Bytes{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(Diagnostics::bigEndianToHost32(bigEndian), value);
    EXPECT_EQ(Diagnostics::hostToBigEndian32(Diagnostics::hostToBigEndian32(value)), value);
}

} // namespace
