/*
 * Tests an in-memory file through the same table of callbacks that minizip would call. The fixture
 * owns one file and the stream handle from its last open; its helpers fetch the table, pass its
 * opaque pointer back and feed that handle to write, read, seek and tell. So a test has to open
 * before it moves data, and results are checked both through the callbacks and through the file's
 * own size, capacity and position. The cases cover open modes, buffer growth, seek limits, range
 * checks against wrap-around, and copies.
 */
#include "common/ZipInMemoryFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using Common::Compression::ZipInMemoryFile;
using namespace std::string_literals;

constexpr int kCreate = ZLIB_FILEFUNC_MODE_WRITE | ZLIB_FILEFUNC_MODE_CREATE;
// The EXISTING bit is shared with kRead, so only the write bit tells the two modes apart.
constexpr int kExisting = ZLIB_FILEFUNC_MODE_WRITE | ZLIB_FILEFUNC_MODE_EXISTING;
constexpr int kRead = ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING;

// Drives an in-memory file through its minizip function table, as minizip does.
class ZipInMemoryFileTest : public ::testing::Test {
protected:
    // The handle is stored even when the open fails, so later helper calls then pass a null
    // stream.
    voidpf open(int mode)
    {
        stream_ = table()->zopen_file(table()->opaque, "ignored", mode);
        return stream_;
    }
    // Returns the number of bytes accepted, 0 for a refused write. The length comes from the
    // string, so embedded NUL bytes are written too.
    uLong write(const std::string& bytes)
    {
        return table()->zwrite_file(table()->opaque, stream_, bytes.data(), bytes.size());
    }
    // Allocates count bytes first, then cuts the string to what the callback reports, so a failed
    // read gives an empty string. Huge counts have to go to the table directly, as
    // RangeChecksDoNotWrap does.
    std::string read(uLong count)
    {
        std::string bytes(count, '\0');
        bytes.resize(table()->zread_file(table()->opaque, stream_, bytes.data(), count));
        return bytes;
    }
    // The offset is unsigned; a backward move is passed as a negative number cast to uLong.
    long seek(uLong offset, int origin)
    {
        return table()->zseek_file(table()->opaque, stream_, offset, origin);
    }
    long tell() { return table()->ztell_file(table()->opaque, stream_); }
    zlib_filefunc_def* table() { return file_.getFileFunctions(); }

    ZipInMemoryFile file_;
    voidpf stream_ = nullptr;
};

TEST_F(ZipInMemoryFileTest, StartsEmptyAndUnopened)
{
    EXPECT_EQ(file_.capacity(), 0u);
    EXPECT_EQ(file_.size(), 0u);
    EXPECT_EQ(file_.position(), ZipInMemoryFile::kNoPosition);
    EXPECT_FALSE(file_.isOpened());
    // Starts with text in it to show that getContents replaces the target even when there is no
    // buffer.
    std::string contents = "old";
    file_.getContents(contents);
    EXPECT_EQ(contents, "");
}

TEST_F(ZipInMemoryFileTest, FunctionTableIsBuiltOnceOverThisObject)
{
    zlib_filefunc_def* first = file_.getFileFunctions();
    EXPECT_EQ(file_.getFileFunctions(), first);
    // The callbacks receive only this opaque pointer, so it must name the object that owns the
    // table.
    EXPECT_EQ(first->opaque, &file_);
    EXPECT_EQ(first->zopen_file, &ZipInMemoryFile::ZIMF_open_file);
    EXPECT_EQ(first->zerror_file, &ZipInMemoryFile::ZIMF_error_file);
}

TEST_F(ZipInMemoryFileTest, OpenModes)
{
    // Must come first: the refusal depends on no buffer having been started yet. The later opens
    // build on each other's state, with no close between them.
    EXPECT_EQ(open(kRead), nullptr) << "reading needs an existing buffer";
    EXPECT_EQ(file_.capacity(), 0u);

    EXPECT_NE(open(kCreate), nullptr);
    EXPECT_TRUE(file_.isOpened());
    EXPECT_EQ(file_.capacity(), ZipInMemoryFile::kInitialCapacity);
    EXPECT_EQ(file_.position(), 0u);
    write("abc");

    EXPECT_NE(open(kExisting), nullptr);
    EXPECT_EQ(file_.size(), 3u) << "existing mode keeps the data";
    EXPECT_EQ(file_.position(), 3u);

    EXPECT_NE(open(kRead), nullptr);
    EXPECT_EQ(file_.position(), 3u) << "read mode changes nothing";

    EXPECT_NE(open(kCreate), nullptr);
    EXPECT_EQ(file_.size(), 0u) << "create mode discards the data";
}

TEST_F(ZipInMemoryFileTest, ExistingModeStartsBufferWhenEmpty)
{
    EXPECT_NE(open(kExisting), nullptr);
    EXPECT_EQ(file_.capacity(), ZipInMemoryFile::kInitialCapacity);
    EXPECT_EQ(file_.position(), 0u);
}

// Closing ends only the opening; the buffer stays, which is how the finished bytes can be fetched
// afterwards.
TEST_F(ZipInMemoryFileTest, CloseKeepsTheData)
{
    open(kCreate);
    write("abc");
    EXPECT_EQ(table()->zclose_file(table()->opaque, stream_), 0);
    EXPECT_FALSE(file_.isOpened());
    std::string contents;
    file_.getContents(contents);
    EXPECT_EQ(contents, "abc");
}

TEST_F(ZipInMemoryFileTest, NullObjectOrStreamFails)
{
    const zlib_filefunc_def* t = table();
    char byte = 'x';
    // The first round has no file object, the second a real object but no stream. Read and write
    // report failure as 0 bytes, tell and seek as -1, while the error callback answers 0 in both
    // rounds.
    for (voidpf opaque : {static_cast<voidpf>(nullptr), t->opaque}) {
        EXPECT_EQ(t->zread_file(opaque, nullptr, &byte, 1), 0u);
        EXPECT_EQ(t->zwrite_file(opaque, nullptr, &byte, 1), 0u);
        EXPECT_EQ(t->ztell_file(opaque, nullptr), -1);
        EXPECT_EQ(t->zseek_file(opaque, nullptr, 0, ZLIB_FILEFUNC_SEEK_SET), -1);
        EXPECT_EQ(t->zerror_file(opaque, nullptr), 0);
    }
    EXPECT_EQ(t->zopen_file(nullptr, "", kCreate), nullptr);
}

TEST_F(ZipInMemoryFileTest, WritesGrowTheBufferGeometrically)
{
    // One write and the capacity expected after it. Every step after the first ends one byte past
    // the previous capacity, which forces a doubling: 4097 bytes no longer fit 4096, so 8192 is
    // expected, and 8193 bytes lead to 16384.
    struct Step {
        std::size_t bytes;
        std::uint32_t capacity;
    };
    // Ends at 1, 4097, 8193 and 16385 bytes.
    const Step steps[] = {{1, 4096}, {4096, 8192}, {4096, 16384}, {8192, 32768}};
    open(kCreate);
    std::uint32_t written = 0;
    for (const Step& step : steps) {
        ASSERT_EQ(write(std::string(step.bytes, 'z')), step.bytes);
        written += static_cast<std::uint32_t>(step.bytes);
        EXPECT_EQ(file_.size(), written);
        EXPECT_EQ(file_.position(), written);
        EXPECT_EQ(file_.capacity(), step.capacity) << "after " << written << " bytes";
    }
}

// Growth takes the needed size where doubling once would not reach it: twice 4096 is 8192, far
// below 100000. Repeated doubling would have ended at 131072 instead.
TEST_F(ZipInMemoryFileTest, LargeFirstWriteGetsExactlyWhatItNeeds)
{
    open(kCreate);
    ASSERT_EQ(write(std::string(100000, 'z')), 100000u);
    EXPECT_EQ(file_.capacity(), 100000u);
}

TEST_F(ZipInMemoryFileTest, OverwriteKeepsTheSizeAndTheRest)
{
    open(kCreate);
    write("abcdef");
    // Writing two bytes at position 1 replaces "bc" and leaves the position at 3. The size stays 6
    // because the write ends before it.
    seek(1, ZLIB_FILEFUNC_SEEK_SET);
    write("XY");
    EXPECT_EQ(file_.size(), 6u);
    EXPECT_EQ(tell(), 3);
    std::ostringstream out;
    out << file_;
    EXPECT_EQ(out.str(), "aXYdef");
}

// A read is all or nothing. From position 2 of 6 bytes, 4 bytes end exactly at 6 and are
// delivered; 5 would end at 7, so nothing is delivered, not even the 4 that exist.
TEST_F(ZipInMemoryFileTest, ReadsUpToTheSizeOnly)
{
    open(kCreate);
    write("abcdef");
    seek(2, ZLIB_FILEFUNC_SEEK_SET);
    EXPECT_EQ(read(4), "cdef") << "a read that ends at the size succeeds";
    seek(2, ZLIB_FILEFUNC_SEEK_SET);
    EXPECT_EQ(read(5), "");
    EXPECT_EQ(tell(), 2) << "a failed read does not move";
}

// One seek and its outcome. From the end, the offset counts backwards: 4 before 10 gives 6, and 11
// would fall before the start. From the current position 4, adding 0xFFFFFFFC gives 0x100000000,
// one more than 32 bits hold, so it is refused.
struct SeekCase {
    const char* name;
    uLong offset;
    int origin;
    // 0 for success and -1 for refusal. An unknown origin also gives 0, although the position
    // stays put.
    long result;
    long position;
};

// Each case starts at position 4 of 10 bytes.
const SeekCase kSeekCases[] = {
    {"set", 7, ZLIB_FILEFUNC_SEEK_SET, 0, 7},
    {"set beyond the size", 100, ZLIB_FILEFUNC_SEEK_SET, 0, 100},
    {"current forwards", 3, ZLIB_FILEFUNC_SEEK_CUR, 0, 7},
    {"current backwards", static_cast<uLong>(-3), ZLIB_FILEFUNC_SEEK_CUR, 0, 1},
    {"end", 0, ZLIB_FILEFUNC_SEEK_END, 0, 10},
    {"before the end", 4, ZLIB_FILEFUNC_SEEK_END, 0, 6},
    {"unknown origin does not move", 2, 7, 0, 4},
    {"before the start from the end", 11, ZLIB_FILEFUNC_SEEK_END, -1, 4},
    {"before the start from here", static_cast<uLong>(-5), ZLIB_FILEFUNC_SEEK_CUR, -1, 4},
    {"beyond 32 bits", 0x100000000ul, ZLIB_FILEFUNC_SEEK_SET, -1, 4},
    {"beyond 32 bits from here", 0xFFFFFFFCul, ZLIB_FILEFUNC_SEEK_CUR, -1, 4},
};

TEST_F(ZipInMemoryFileTest, Seeks)
{
    open(kCreate);
    write("0123456789");
    for (const SeekCase& c : kSeekCases) {
        // Puts the position back to 4, since the case before may have moved it.
        seek(4, ZLIB_FILEFUNC_SEEK_SET);
        EXPECT_EQ(seek(c.offset, c.origin), c.result) << c.name;
        EXPECT_EQ(tell(), c.position) << c.name;
    }
}

// Seeking past the end alone changes no size; the write does. Two bytes at 10000 make the size
// 10002, which also outgrows the first 4096-byte buffer.
TEST_F(ZipInMemoryFileTest, WriteAfterSeekBeyondTheSizeExtendsIt)
{
    open(kCreate);
    write("ab");
    seek(10000, ZLIB_FILEFUNC_SEEK_SET);
    EXPECT_EQ(write("cd"), 2u);
    EXPECT_EQ(file_.size(), 10002u);
    seek(10000, ZLIB_FILEFUNC_SEEK_SET);
    EXPECT_EQ(read(2), "cd");
}

// Position plus count must not wrap around 32 (or 64) bits into a range that looks valid.
TEST_F(ZipInMemoryFileTest, RangeChecksDoNotWrap)
{
    open(kCreate);
    write(std::string(100, 'a'));
    // Sets up the 32-bit wrap: 0xFFFFFFF0 plus 0x20 is 0x100000010, which cut to 32 bits is 16 and
    // would seem to lie inside the 100 bytes.
    ASSERT_EQ(seek(0xFFFFFFF0ul, ZLIB_FILEFUNC_SEEK_SET), 0);
    EXPECT_EQ(read(0x20), "");
    EXPECT_EQ(write(std::string(0x20, 'b')), 0u);
    EXPECT_EQ(file_.size(), 100u);
    EXPECT_EQ(file_.capacity(), ZipInMemoryFile::kInitialCapacity);

    seek(10, ZLIB_FILEFUNC_SEEK_SET);
    char byte = 0;
    // With a 64-bit uLong the count is 2^64 - 6, and adding position 10 wraps to 4. The buffer
    // here is a single byte, so the call has to be refused before anything is copied.
    EXPECT_EQ(table()->zread_file(table()->opaque, stream_, &byte, ~uLong{0} - 5), 0u);
    EXPECT_EQ(table()->zwrite_file(table()->opaque, stream_, &byte, ~uLong{0} - 5), 0u);
    EXPECT_EQ(tell(), 10);
}

// A copy takes capacity, size, position and bytes, but counts as not opened. It needs a function
// table of its own, because a shared one would send the copy's calls to the original through the
// opaque pointer.
TEST_F(ZipInMemoryFileTest, CopyTakesTheDataButNotTheOpening)
{
    open(kCreate);
    write("a\0b"s);
    seek(1, ZLIB_FILEFUNC_SEEK_SET);

    ZipInMemoryFile copy(file_);
    EXPECT_FALSE(copy.isOpened());
    EXPECT_EQ(copy.capacity(), file_.capacity());
    EXPECT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy.position(), 1u);
    EXPECT_NE(copy.getFileFunctions(), file_.getFileFunctions());
    EXPECT_EQ(copy.getFileFunctions()->opaque, &copy);

    // Lands at position 1 of the original and overwrites its NUL; a shared buffer would show the X
    // in the copy.
    write("X");
    std::string contents;
    copy.getContents(contents);
    EXPECT_EQ(contents, "a\0b"s) << "the copy has its own bytes";
}

TEST_F(ZipInMemoryFileTest, CopyOfEmptyFileIsEmpty)
{
    ZipInMemoryFile copy(file_);
    EXPECT_EQ(copy.capacity(), 0u);
    EXPECT_EQ(copy.position(), ZipInMemoryFile::kNoPosition);
}

TEST_F(ZipInMemoryFileTest, WritesDataWithNulBytesToStream)
{
    std::ostringstream empty;
    empty << file_;
    EXPECT_EQ(empty.str(), "");

    open(kCreate);
    // The s suffix keeps both NULs, including the last, so the output must be 4 bytes long. Output
    // that stopped at a NUL would give only "x".
    write("x\0y\0"s);
    std::ostringstream out;
    EXPECT_EQ(&file_.writeTo(out), &out);
    EXPECT_EQ(out.str(), "x\0y\0"s);
}

} // namespace
