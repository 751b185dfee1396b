// The system environment variables through the health-driver interface library, with a
// scripted library that a scratch host hands out for the library's path.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "libtrsimgr/LINUXOS/EV.h"
#include "platform/kernel/HealthDriverInterface.h"
#include "support/ScratchHostIo.h"

namespace Health = Kernel::Health;

namespace {

struct Sent {
    // The record is a copy taken before the answer changes it, so its length is the one the caller
    // asked for, not the one reported back.
    unsigned code;
    Health::EV_IOCTL_STRUCT record;
    unsigned size;
    bool oldInterface;
};

// What the scripted library does and what reached it.
struct Script {
    // The number a successful open returns; setting it to -1 makes opening fail.
    int channel = 4;
    // Answers one request in place; the library's result.
    std::function<int(unsigned, Health::EV_IOCTL_STRUCT&)> answer = [](unsigned, Health::EV_IOCTL_STRUCT&) { return 0; };
    std::vector<Sent> sent;
    int opens = 0;
    int closes = 0;
};

// The library's entry points are plain functions without a context argument, so their state has to
// be global.
Script script;

int openRequest(const char* path, int mode)
{
    ++script.opens;
    // The channel is given for the expected path and mode alone. The open is counted even when it
    // is refused.
    return std::strcmp(path, Health::NODE_PATH) == 0 && mode == Health::OPEN_MODE ? script.channel : -1;
}

int request(unsigned channel, unsigned code, void* record, unsigned size, bool oldInterface)
{
    auto& ioctl = *static_cast<Health::EV_IOCTL_STRUCT*>(record);
    script.sent.push_back({code, ioctl, size, oldInterface});
    return static_cast<int>(channel) == script.channel ? script.answer(code, ioctl) : -1;
}

// The old interface passes no size, so 0 is recorded for it.
int oldRequest(unsigned channel, unsigned code, void* record) { return request(channel, code, record, 0, true); }
int newRequest(unsigned channel, unsigned code, void* record, unsigned size)
{
    return request(channel, code, record, size, false);
}
void closeRequest(unsigned) { ++script.closes; }

// Its address serves as a library handle that is not null; the value is not used.
int libraryMarker;

// A scratch host that loads the scripted library for the health driver's path, whose link
// names the interface version, and counts the loads.
class HealthHost : public TestSupport::ScratchHostIo {
public:
    // A new host clears the script, so a test must set its answer after building the host.
    HealthHost() { script = Script(); }

    void* dlopen(const char* file, int) override
    {
        // Counted before the outcome is known, so an attempt to load a missing library counts too.
        ++loads;
        return std::strcmp(file, Health::LIBRARY_PATH) == 0 && installed ? &libraryMarker : nullptr;
    }
    void* dlsym(void*, const char* symbol) override
    {
        const std::string name = symbol;
        if (name == Health::OPEN_ENTRY)
            return reinterpret_cast<void*>(&openRequest);
        if (name == Health::CLOSE_ENTRY)
            return reinterpret_cast<void*>(&closeRequest);
        // Without withRequest the library loads but lacks its request entry, which leaves the
        // binding incomplete.
        if (name != Health::IOCTL_ENTRY || !withRequest)
            return nullptr;
        // The two functions differ in their parameter lists, so the one returned must fit the
        // interface that the link's version stands for.
        return linkTarget.find(".so.2") != std::string::npos ? reinterpret_cast<void*>(&oldRequest)
                                                              : reinterpret_cast<void*>(&newRequest);
    }
    int dlclose(void*) override { return 0; }
    // Writes the whole target, but answers the count of the link's own length.
    ssize_t readlink(const char*, char* buffer, std::size_t size) override
    {
        // As with the real call, no ending zero is written, so the reader must rely on the
        // returned count.
        std::memcpy(buffer, linkTarget.c_str(), std::min(size, linkTarget.size()));
        return linkLength < 0 ? static_cast<ssize_t>(std::min(size, linkTarget.size())) : linkLength;
    }

    bool installed = true;
    bool withRequest = true;
    std::string linkTarget = "libqvsmonintrfc64.so.3.0";
    ssize_t linkLength = -1;
    // Atomic because several threads may ask for the library at the same time.
    std::atomic<int> loads{0};
};

// The value a variable holds for reads: `value`, reported with `reported` (or its length).
std::function<int(unsigned, Health::EV_IOCTL_STRUCT&)> holding(std::vector<std::uint8_t> value, int reported = -1)
{
    // Captures by value because the function outlives this call. A read copies no more than the
    // record's length allows but may report a different length: five bytes read with length 4 and
    // reported as 8 put 4 bytes in place. Other requests succeed and leave the record unchanged.
    return [=](unsigned code, Health::EV_IOCTL_STRUCT& record) {
        if (code != Health::READ_VARIABLE)
            return 0;
        std::memcpy(record.value, value.data(), std::min<std::size_t>(value.size(), record.length));
        record.length = reported < 0 ? static_cast<std::uint32_t>(value.size()) : static_cast<std::uint32_t>(reported);
        return 0;
    };
}

} // namespace

// Version 2 means the old interface, 3 and 4 the new one; a link without a version number means
// the variables are not supported.
TEST(EV, TheLinksVersionChoosesTheInterface)
{
    struct Case {
        const char* target;
        bool supported;
        bool oldInterface;
    };
    for (const Case& c : {Case{"libqvsmonintrfc64.so.2.9", true, true}, Case{"libqvsmonintrfc64.so.3.0", true, false},
                          Case{"libqvsmonintrfc64.so.4", true, false}, Case{"libqvsmonintrfc64.so", false, false}}) {
        HealthHost host;
        host.linkTarget = c.target;
        EV ev;
        EXPECT_EQ(ev.isSupported(), c.supported) << c.target;
        if (!c.supported)
            continue;
        script.answer = holding({1});
        char value[1];
        EXPECT_TRUE(ev.readEVInfo("TQHORD", value, 1));
        ASSERT_FALSE(script.sent.empty());
        EXPECT_EQ(script.sent.back().oldInterface, c.oldInterface) << c.target;
        // The new interface is told the record's size, 520 bytes; the old one has no parameter for
        // it.
        EXPECT_EQ(script.sent.back().size, c.oldInterface ? 0u : 520u);
        // Each channel opened for the read must be closed again.
        EXPECT_EQ(script.opens, script.closes);
    }
}

TEST(EV, TheLinkTargetEndsWhereTheCountReadSays)
{
    HealthHost host;
    host.linkTarget = "libqvsmonintrfc64.so.25";
    // The buffer receives a target ending in 25, but the count stops after the 2, so the version
    // must be taken as 2 and the old interface chosen.
    host.linkLength = static_cast<ssize_t>(std::strlen("libqvsmonintrfc64.so.2"));
    EV ev;
    ASSERT_TRUE(ev.isSupported());
    char value[1];
    ev.readEVInfo("TQHORD", value, 1);
    ASSERT_FALSE(script.sent.empty());
    EXPECT_TRUE(script.sent.back().oldInterface);
}

TEST(EV, TheLibraryIsBoundOnceAndALibraryThatWasMissingIsTriedAgain)
{
    HealthHost host;
    host.installed = false;
    EV ev;
    EXPECT_FALSE(ev.isSupported());
    host.installed = true;
    std::vector<std::thread> threads;
    std::atomic<int> supported{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] { supported += ev.isSupported() ? 1 : 0; });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(supported, 4);
    // One failed attempt while the library was missing, then a single load shared by the four
    // threads.
    EXPECT_EQ(host.loads, 2);
    HealthHost unbound;
    unbound.withRequest = false;
    EV partial;
    EXPECT_FALSE(partial.isSupported());
    EXPECT_FALSE(partial.isSupported());
    // A library that loads without its request entry is remembered as unusable: the second
    // question does not load it again, unlike a library that was missing.
    EXPECT_EQ(unbound.loads, 1);
}

TEST(EV, AReadNeverWritesBeyondTheCallersLength)
{
    struct Case {
        int length;
        std::vector<std::uint8_t> value;
        int reported;
        std::uint32_t asked;
        std::size_t copied;
    };
    const std::vector<std::uint8_t> five = {1, 2, 3, 4, 5};
    // Columns are the caller's length, the value held, the length reported, the length asked of
    // the library and the bytes copied. Length 0 asks for 256 but copies nothing; 300 is cut to
    // 256 in the request; length 4 gets 4 bytes even though 8 are reported.
    const Case cases[] = {
        {0, five, -1, 256, 0},   {4, five, 8, 4, 4},     {8, five, -1, 8, 5},
        {256, five, 256, 256, 5}, {300, five, -1, 256, 5}, {3, {9, 9, 9}, -1, 3, 3},
    };
    for (const Case& c : cases) {
        HealthHost host;
        EV ev;
        ASSERT_TRUE(ev.isSupported());
        script.answer = holding(c.value, c.reported);
        // The buffer is longer than the largest length tried, 300, and filled with 0x7F, so a byte
        // written past the expected copy shows up.
        std::vector<char> buffer(320, 0x7F);
        EXPECT_TRUE(ev.readEVInfo("TQHIPL", buffer.data(), c.length)) << c.length;
        EXPECT_EQ(script.sent.front().record.length, c.asked) << c.length;
        EXPECT_STREQ(script.sent.front().record.name, "TQHIPL");
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            const char expected = i < c.copied ? static_cast<char>(c.value[i]) : 0x7F;
            EXPECT_EQ(buffer[i], expected) << c.length << " at " << i;
        }
    }
}

TEST(EV, AFailedReadOrChannelAnswersFalse)
{
    HealthHost host;
    EV ev;
    ASSERT_TRUE(ev.isSupported());
    // A result other than 0 counts as a failed request.
    script.answer = [](unsigned, Health::EV_IOCTL_STRUCT&) { return 5; };
    char value[4];
    EXPECT_FALSE(ev.readEVInfo("NOSUCH", value, 4));
    // Opening now fails, so both calls must answer false although the script would answer the
    // read.
    script.channel = -1;
    script.answer = holding({1});
    EXPECT_FALSE(ev.readEVInfo("TQHORD", value, 4));
    EXPECT_FALSE(ev.writeEVInfo("TQHORD", "0x01", 4));
}

TEST(EV, AHexadecimalValueIsWrittenAsItsBytesFollowedByZeros)
{
    struct Case {
        std::string value;
        int length;
        std::vector<std::uint8_t> written;
        std::uint32_t sentLength;
    };
    const std::string longText = "0x" + std::string(600, '4');
    // Digits pair up into bytes, so 0x410042 gives 41 00 42 and zeros up to length 8; a single
    // digit becomes 04. Text without the prefix goes out as its characters. The 600 digits would
    // make 300 bytes, but value and length both stop at 256.
    const Case cases[] = {
        {"0x410042", 8, {0x41, 0x42, 0, 0, 0, 0, 0, 0}, 8},
        {"0x", 3, {0, 0, 0}, 3},
        {"0x4", 2, {0x04, 0}, 2},
        {"AB", 2, {'A', 'B'}, 2},
        {longText, 300, std::vector<std::uint8_t>(256, 0x44), 256},
    };
    for (const Case& c : cases) {
        HealthHost host;
        EV ev;
        ASSERT_TRUE(ev.isSupported());
        // Writing first reads the variable, so the read needs an answer; the write is then the
        // last request sent.
        script.answer = holding({7});
        EXPECT_TRUE(ev.writeEVInfo("TQHORD", c.value.c_str(), c.length)) << c.value;
        ASSERT_FALSE(script.sent.empty()) << c.value;
        const Sent& write = script.sent.back();
        EXPECT_EQ(write.code, Health::WRITE_VARIABLE);
        EXPECT_EQ(write.record.length, c.sentLength) << c.value;
        EXPECT_EQ(std::vector<std::uint8_t>(write.record.value, write.record.value + c.written.size()), c.written)
            << c.value;
    }
}

// The conversion fills its area and stops at its end, however long the text: the bytes after
// the area stay as they were.
TEST(EV, AHexadecimalConversionNeverPassesItsArea)
{
    struct Case {
        std::string text;
        std::size_t filled;
    };
    // Two digits make one byte: two digits fewer than the area holds leave its last byte unfilled,
    // an exact fit fills it, and one digit more or 600 digits must change nothing further.
    const Case cases[] = {
        {"0x" + std::string(2 * Health::VALUE_SIZE - 2, '4'), Health::VALUE_SIZE - 1},
        {"0x" + std::string(2 * Health::VALUE_SIZE, '4'), Health::VALUE_SIZE},
        {"0x" + std::string(2 * Health::VALUE_SIZE + 1, '4'), Health::VALUE_SIZE},
        {"0x" + std::string(600, '4'), Health::VALUE_SIZE},
    };
    constexpr std::uint8_t beyond = 0xEE;
    for (const Case& c : cases) {
        // Eight marked bytes follow the area given to the conversion, so a write past its end is
        // seen without leaving the vector.
        std::vector<std::uint8_t> area(Health::VALUE_SIZE + 8, 0);
        std::fill(area.begin() + Health::VALUE_SIZE, area.end(), beyond);
        EV::convertHexText(c.text.c_str(), area.data(), Health::VALUE_SIZE);
        std::vector<std::uint8_t> expected(c.filled, 0x44);
        // Builds the expected picture in steps: the converted bytes, zeros up to the end of the
        // area, then the untouched marks.
        expected.resize(Health::VALUE_SIZE, 0);
        expected.resize(area.size(), beyond);
        EXPECT_EQ(area, expected) << c.text.size() << " characters";
    }
}

TEST(EV, AVariableThatCannotBeReadIsNotWritten)
{
    HealthHost host;
    EV ev;
    ASSERT_TRUE(ev.isSupported());
    // A write would succeed here, so it is the failed read alone that has to stop it.
    script.answer = [](unsigned code, Health::EV_IOCTL_STRUCT&) { return code == Health::READ_VARIABLE ? 5 : 0; };
    EXPECT_FALSE(ev.writeEVInfo("NOSUCH", "0x01", 1));
    ASSERT_EQ(script.sent.size(), 1u);
    EXPECT_EQ(script.sent.front().code, Health::READ_VARIABLE);
    // The read that comes first asks for the length of the intended write.
    EXPECT_EQ(script.sent.front().record.length, 1u);
}
