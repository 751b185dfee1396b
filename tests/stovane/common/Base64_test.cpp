#include "common/Base64.h"

#include <gtest/gtest.h>

#include "support/TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace std::string_literals;

struct EncodeCase {
    std::string bytes;
    std::string text;
};

// RFC 4648 section 10, plus bytes that are NUL or have the high bit set.
const EncodeCase kEncodeCases[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {"\0"s, "AA=="},
    {"\0\0\0"s, "AAAA"},
    {"\xff\xfe\xfd", "//79"},
    {"\xfb\xef\xbe", "++++"},
    {"a\0b"s, "YQBi"},
};

TEST(Base64Encode, EncodesVectors)
{
    for (const auto& c : kEncodeCases) {
        EXPECT_EQ(Common::base64Encode(c.bytes.data(), c.bytes.size()), c.text) << c.text;
    }
}

TEST(Base64Decode, DecodesVectors)
{
    for (const auto& c : kEncodeCases) {
        EXPECT_EQ(Common::base64Decode(c.text), c.bytes) << c.text;
    }
}

struct DecodeCase {
    const char* name;
    std::string text;
    std::string bytes;
};

const DecodeCase kDecodeCases[] = {
    {"unpadded two characters give one byte", "Zg", "f"},
    {"unpadded three characters give two bytes", "Zm8", "fo"},
    {"a lone trailing character gives nothing", "Zm9vY", "foo"},
    {"a leading pad gives nothing", "=Zm9v", ""},
    {"decoding stops at the first pad", "Zg==Zm9v", "f"},
    {"a line break ends the text", "Zm9v\nYmFy", "foo"},
    {"a character outside the alphabet ends the text", "Zm9v*YmFy", "foo"},
    {"a blank ends the text", "Zm 9v", "f"},
    {"a NUL ends the text", "Zm9v\0YmFy"s, "foo"},
    {"a byte above 0x7f ends the text", "Zm9v\xc3YmFy", "foo"},
};

TEST(Base64Decode, StopsWhereTheTextEnds)
{
    for (const auto& c : kDecodeCases) {
        EXPECT_EQ(Common::base64Decode(c.text), c.bytes) << c.name;
    }
}

TEST(Base64Decode, LineBreakAfterSeventySixCharactersKeepsFiftySevenBytes)
{
    std::string bytes;
    for (int i = 0; i < 114; ++i) {
        bytes += static_cast<char>(i * 7);
    }
    std::string text = Common::base64Encode(bytes.data(), bytes.size());
    text.insert(76, "\n");
    EXPECT_EQ(Common::base64Decode(text), bytes.substr(0, 57));
}

TEST(Base64, RoundTripsEveryByteValue)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        const std::string text = Common::base64Encode(bytes.data(), length);
        ASSERT_EQ(text.size() % 4, 0u);
        ASSERT_EQ(Common::base64Decode(text), bytes.substr(0, length)) << length;
    }
}

// A fresh directory per test, removed afterwards.
class Base64File : public ::testing::Test {
protected:
    std::string path(const char* name) const { return dir_.file(name); }

    static void writeFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string readFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    TestSupport::TempDirectory dir_{"base64"};
};

TEST_F(Base64File, EncodesWholeFile)
{
    writeFile(path("in"), "foo\0bar"s);
    EXPECT_EQ(Common::base64EncodeFile(path("in")), "Zm9vAGJhcg==");
}

TEST_F(Base64File, EmptyOrMissingFileGivesEmptyText)
{
    writeFile(path("empty"), "");
    EXPECT_EQ(Common::base64EncodeFile(path("empty")), "");
    EXPECT_EQ(Common::base64EncodeFile(path("missing")), "");
}

TEST_F(Base64File, EncodesFileWhoseSizeCannotBeFoundBySeeking)
{
    const std::string cmdline = readFile("/proc/self/cmdline");
    ASSERT_FALSE(cmdline.empty());
    EXPECT_EQ(Common::base64EncodeFile("/proc/self/cmdline"),
              Common::base64Encode(cmdline.data(), cmdline.size()));
}

TEST_F(Base64File, DecodesToFileReplacingIt)
{
    writeFile(path("in"), "Zm9vAGJhcg==");
    writeFile(path("out"), "a much longer old content");
    Common::base64DecodeToFile(path("in").c_str(), path("out").c_str());
    EXPECT_EQ(readFile(path("out")), "foo\0bar"s);
}

TEST_F(Base64File, DecodesTextUpToFirstNul)
{
    writeFile(path("in"), "Zm9v\0YmFy"s);
    Common::base64DecodeToFile(path("in").c_str(), path("out").c_str());
    EXPECT_EQ(readFile(path("out")), "foo");
}

TEST_F(Base64File, UndecodableInputStillCreatesEmptyOutput)
{
    writeFile(path("in"), "=");
    Common::base64DecodeToFile(path("in").c_str(), path("out").c_str());
    ASSERT_TRUE(std::filesystem::exists(path("out")));
    EXPECT_EQ(readFile(path("out")), "");
}

TEST_F(Base64File, MissingInputLeavesOutputAlone)
{
    Common::base64DecodeToFile(path("missing").c_str(), path("new").c_str());
    EXPECT_FALSE(std::filesystem::exists(path("new")));

    writeFile(path("out"), "kept");
    Common::base64DecodeToFile(path("missing").c_str(), path("out").c_str());
    EXPECT_EQ(readFile(path("out")), "kept");
}

} // namespace
