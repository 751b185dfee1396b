#include "common/ZipArchive.h"

#include <gtest/gtest.h>

#include "common/ZipEntryStream.h"
#include "support/TempDirectory.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace Zip = Common::Compression;
using namespace std::string_literals;

struct Entry {
    std::string name;
    std::string data;
};

std::string randomBytes(std::size_t count)
{
    std::mt19937 generator(99);
    std::string out(count, '\0');
    for (char& c : out) {
        c = static_cast<char>(generator());
    }
    return out;
}

const std::vector<Entry>& sampleEntries()
{
    static const std::vector<Entry> entries = {
        {"report.xml", "<report><item>1</item></report>\n"},
        {"logs/large.txt", std::string(2 << 20, 'L') + "tail"},
        {"binary.bin", "\0\1\0"s + randomBytes(100000)},
        {"empty.txt", ""},
    };
    return entries;
}

void buildArchive(Zip::ZipInMemoryFile& file, const std::vector<Entry>& entries)
{
    zipFile zip = Zip::openZip(file);
    ASSERT_NE(zip, nullptr);
    for (const Entry& entry : entries) {
        Zip::addFile(zip, entry.name.c_str(), entry.data.data(), entry.data.size());
    }
    Zip::closeZip(zip);
}

std::vector<std::string> names(const Common::list<Common::string>& list)
{
    std::vector<std::string> out;
    for (const Common::string& name : list) {
        out.emplace_back(name.view());
    }
    return out;
}

std::vector<std::string> names(const std::vector<Entry>& entries)
{
    std::vector<std::string> out;
    for (const Entry& entry : entries) {
        out.push_back(entry.name);
    }
    return out;
}

// A fresh directory per test, removed afterwards.
class ZipArchiveTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return dir_.file(name); }

    TestSupport::TempDirectory dir_{"zip"};
};

// What minizip's reader finds in one entry of an archive file.
struct ReadEntry {
    std::string name;
    unz_file_info info;
    std::string data;
    int closeStatus;
};

std::vector<ReadEntry> readWithMinizip(const std::string& path)
{
    std::vector<ReadEntry> entries;
    unzFile unzip = unzOpen(path.c_str());
    EXPECT_NE(unzip, nullptr);
    if (unzip == nullptr) {
        return entries;
    }
    for (int status = unzGoToFirstFile(unzip); status == UNZ_OK; status = unzGoToNextFile(unzip)) {
        ReadEntry entry{};
        char name[256] = {};
        unzGetCurrentFileInfo(unzip, &entry.info, name, sizeof name, nullptr, 0, nullptr, 0);
        entry.name = name;
        entry.data.resize(entry.info.uncompressed_size);
        EXPECT_EQ(unzOpenCurrentFile(unzip), UNZ_OK);
        EXPECT_EQ(unzReadCurrentFile(unzip, entry.data.data(), entry.data.size()),
                  static_cast<int>(entry.data.size()));
        // Closing after the whole entry was read verifies its CRC.
        entry.closeStatus = unzCloseCurrentFile(unzip);
        entries.push_back(entry);
    }
    unzClose(unzip);
    return entries;
}

TEST_F(ZipArchiveTest, InMemoryArchiveIsAValidZipFile)
{
    Zip::ZipInMemoryFile file;
    buildArchive(file, sampleEntries());
    std::string contents;
    file.getContents(contents);
    ASSERT_EQ(contents.substr(0, 4), "PK\3\4");
    std::ofstream(path("report.zip"), std::ios::binary) << contents;

    const std::vector<ReadEntry> read = readWithMinizip(path("report.zip"));
    ASSERT_EQ(read.size(), sampleEntries().size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const Entry& expected = sampleEntries()[i];
        EXPECT_EQ(read[i].name, expected.name);
        EXPECT_EQ(read[i].info.compression_method, static_cast<uLong>(Z_DEFLATED)) << expected.name;
        EXPECT_EQ(read[i].info.dosDate, 0u) << expected.name;
        EXPECT_EQ(read[i].closeStatus, UNZ_OK) << expected.name;
        EXPECT_EQ(read[i].data, expected.data) << expected.name;
    }
    EXPECT_LT(read[1].info.compressed_size, 65536u) << "the large entry is deflated";
}

TEST_F(ZipArchiveTest, StreamOutputMatchesContents)
{
    Zip::ZipInMemoryFile file;
    buildArchive(file, sampleEntries());
    std::string contents;
    file.getContents(contents);
    std::ostringstream out;
    out << file;
    EXPECT_EQ(out.str(), contents);
    EXPECT_EQ(contents.size(), file.size());
}

TEST_F(ZipArchiveTest, ReadsBackFromMemory)
{
    Zip::ZipInMemoryFile file;
    buildArchive(file, sampleEntries());
    unzFile unzip = Zip::openUnzip(file);
    ASSERT_NE(unzip, nullptr);

    Common::list<Common::string> listed;
    EXPECT_EQ(Zip::listFiles(unzip, listed), UNZ_END_OF_LIST_OF_FILE);
    EXPECT_EQ(names(listed), names(sampleEntries()));

    for (const Entry& entry : sampleEntries()) {
        std::uint32_t size = 12345;
        ASSERT_TRUE(Zip::getFileSize(unzip, entry.name.c_str(), size)) << entry.name;
        EXPECT_EQ(size, entry.data.size()) << entry.name;
        std::string data(size, '?');
        Zip::extractFile(unzip, entry.name.c_str(), data.data(), data.size());
        EXPECT_EQ(data, entry.data) << entry.name;
    }
    Zip::closeUnzip(unzip);
}

TEST_F(ZipArchiveTest, ExtractStopsAtTheCapacityAndIgnoresAbsentEntries)
{
    Zip::ZipInMemoryFile file;
    buildArchive(file, sampleEntries());
    unzFile unzip = Zip::openUnzip(file);
    ASSERT_NE(unzip, nullptr);

    std::string data(16, '?');
    Zip::extractFile(unzip, "report.xml", data.data(), 8);
    EXPECT_EQ(data, "<report>????????");

    Zip::extractFile(unzip, "absent.xml", data.data(), data.size());
    EXPECT_EQ(data, "<report>????????") << "an absent entry leaves the destination alone";
    Zip::extractFile(unzip, "REPORT.XML", data.data(), data.size());
    EXPECT_EQ(data, "<report>????????") << "names are compared exactly";

    std::uint32_t size = 12345;
    EXPECT_FALSE(Zip::getFileSize(unzip, "absent.xml", size));
    EXPECT_EQ(size, 12345u);
    Zip::closeUnzip(unzip);
}

TEST_F(ZipArchiveTest, SecondArchiveReplacesTheFirst)
{
    Zip::ZipInMemoryFile file;
    buildArchive(file, sampleEntries());
    buildArchive(file, {{"only.txt", "second"}});
    EXPECT_LT(file.size(), 1000u);

    unzFile unzip = Zip::openUnzip(file);
    ASSERT_NE(unzip, nullptr);
    Common::list<Common::string> listed;
    EXPECT_EQ(Zip::listFiles(unzip, listed), UNZ_END_OF_LIST_OF_FILE);
    EXPECT_EQ(names(listed), std::vector<std::string>{"only.txt"});
    Zip::closeUnzip(unzip);
}

// An archive without entries is its end record alone. (minizip's reader refuses to open
// such an archive, so listFiles never sees one.)
TEST_F(ZipArchiveTest, EmptyArchiveIsTheEndRecordAlone)
{
    Zip::ZipInMemoryFile file;
    buildArchive(file, {});
    std::string contents;
    file.getContents(contents);
    EXPECT_EQ(contents, "PK\5\6"s + std::string(18, '\0'));
}

TEST_F(ZipArchiveTest, ListsLongNamesInFull)
{
    const std::string longName = std::string(1500, 'n') + ".txt";
    Zip::ZipInMemoryFile file;
    buildArchive(file, {{longName, "x"}, {"short", "y"}});
    unzFile unzip = Zip::openUnzip(file);
    ASSERT_NE(unzip, nullptr);
    Common::list<Common::string> listed;
    EXPECT_EQ(Zip::listFiles(unzip, listed), UNZ_END_OF_LIST_OF_FILE);
    EXPECT_EQ(names(listed), (std::vector<std::string>{longName, "short"}));
    Zip::closeUnzip(unzip);
}

TEST_F(ZipArchiveTest, CopyOfAnArchiveFileIsReadable)
{
    Zip::ZipInMemoryFile file;
    buildArchive(file, sampleEntries());
    Zip::ZipInMemoryFile copy(file);
    unzFile unzip = Zip::openUnzip(copy);
    ASSERT_NE(unzip, nullptr);
    Common::list<Common::string> listed;
    EXPECT_EQ(Zip::listFiles(unzip, listed), UNZ_END_OF_LIST_OF_FILE);
    EXPECT_EQ(names(listed), names(sampleEntries()));
    Zip::closeUnzip(unzip);
}

TEST_F(ZipArchiveTest, ReaderRefusesWhatIsNotAnArchive)
{
    Zip::ZipInMemoryFile empty;
    EXPECT_EQ(Zip::openUnzip(empty), nullptr);

    Zip::ZipInMemoryFile garbage;
    zlib_filefunc_def* functions = garbage.getFileFunctions();
    voidpf stream = functions->zopen_file(functions->opaque, "", ZLIB_FILEFUNC_MODE_CREATE
                                                                   | ZLIB_FILEFUNC_MODE_WRITE);
    const std::string text(5000, 'g');
    functions->zwrite_file(functions->opaque, stream, text.data(), text.size());
    EXPECT_EQ(Zip::openUnzip(garbage), nullptr);
}

TEST_F(ZipArchiveTest, ArchiveFilesOnDisk)
{
    zipFile zip = Zip::openZipFile(path("disk.zip").c_str());
    ASSERT_NE(zip, nullptr);
    for (const Entry& entry : sampleEntries()) {
        Zip::addFile(zip, entry.name.c_str(), entry.data.data(), entry.data.size());
    }
    Zip::closeZip(zip);

    unzFile unzip = Zip::openUnzipFile(path("disk.zip").c_str());
    ASSERT_NE(unzip, nullptr);
    Common::list<Common::string> listed;
    EXPECT_EQ(Zip::listFiles(unzip, listed), UNZ_END_OF_LIST_OF_FILE);
    EXPECT_EQ(names(listed), names(sampleEntries()));
    const Entry& binary = sampleEntries()[2];
    std::string data(binary.data.size(), '?');
    Zip::extractFile(unzip, binary.name.c_str(), data.data(), data.size());
    EXPECT_EQ(data, binary.data);
    Zip::closeUnzip(unzip);

    EXPECT_EQ(Zip::openZipFile(path("missing/disk.zip").c_str()), nullptr);
    EXPECT_EQ(Zip::openUnzipFile(path("missing.zip").c_str()), nullptr);
}

// An archive built in a file open on a descriptor, part of it through entry streams written in
// small pieces, holds what it was given; the file can be read back through the same descriptor.
TEST_F(ZipArchiveTest, AnArchiveBuiltThroughADescriptorIsWholeOnDisk)
{
    const int fd = ::open(path("descriptor.zip").c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    Zip::ZipDescriptorFile file(fd);
    zipFile zip = Zip::openZip(file);
    ASSERT_NE(zip, nullptr);
    std::vector<std::uint32_t> lengths;
    std::vector<std::uint32_t> checksums;
    for (const Entry& entry : sampleEntries()) {
        Zip::ZipEntryStream stream(zip, entry.name.c_str());
        for (std::size_t at = 0; at < entry.data.size(); at += 1000) {
            stream.write(entry.data.data() + at, std::min<std::size_t>(1000, entry.data.size() - at));
        }
        stream.close();
        lengths.push_back(static_cast<std::uint32_t>(stream.length()));
        checksums.push_back(stream.checksum());
    }
    EXPECT_TRUE(Zip::closeZip(zip));
    EXPECT_FALSE(file.failed());

    const std::vector<ReadEntry> read = readWithMinizip(path("descriptor.zip"));
    ASSERT_EQ(read.size(), sampleEntries().size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const Entry& expected = sampleEntries()[i];
        EXPECT_EQ(read[i].name, expected.name);
        EXPECT_EQ(read[i].closeStatus, UNZ_OK) << expected.name;
        EXPECT_EQ(read[i].data, expected.data) << expected.name;
        EXPECT_EQ(lengths[i], expected.data.size()) << expected.name;
        EXPECT_EQ(checksums[i], adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(expected.data.data()),
                                        static_cast<uInt>(expected.data.size())))
            << expected.name;
    }
    unzFile unzip = Zip::openUnzip(file);
    ASSERT_NE(unzip, nullptr);
    Common::list<Common::string> listed;
    EXPECT_EQ(Zip::listFiles(unzip, listed), UNZ_END_OF_LIST_OF_FILE);
    EXPECT_EQ(names(listed), names(sampleEntries()));
    Zip::closeUnzip(unzip);
    ::close(fd);
}

// A descriptor that takes no bytes marks the file as failed, and the archive cannot be
// finished.
TEST_F(ZipArchiveTest, AFileThatTakesNoBytesIsFailed)
{
    const int fd = ::open(path("read-only.zip").c_str(), O_RDONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    Zip::ZipDescriptorFile file(fd);
    zipFile zip = Zip::openZip(file);
    ASSERT_NE(zip, nullptr);
    const Entry& large = sampleEntries()[1];
    Zip::addFile(zip, large.name.c_str(), large.data.data(), large.data.size());
    EXPECT_FALSE(Zip::closeZip(zip));
    EXPECT_TRUE(file.failed());
    EXPECT_EQ(file.error(), EBADF);
    ::close(fd);
}

TEST_F(ZipArchiveTest, NullHandlesDoNothing)
{
    Zip::addFile(nullptr, "name", "data", 4);
    EXPECT_FALSE(Zip::closeZip(nullptr));
    Zip::ZipEntryStream counted(nullptr, "name");
    counted.write("abc", 3);
    counted.close();
    EXPECT_EQ(counted.length(), 3u);
    EXPECT_EQ(counted.checksum(), 0x024D0127u);
    Zip::closeUnzip(nullptr);

    std::string data = "untouched";
    Zip::extractFile(nullptr, "name", data.data(), data.size());
    EXPECT_EQ(data, "untouched");

    std::uint32_t size = 7;
    EXPECT_FALSE(Zip::getFileSize(nullptr, "name", size));
    EXPECT_EQ(size, 7u);

    Common::list<Common::string> listed;
    listed.push_back(Common::string("stale"));
    EXPECT_EQ(Zip::listFiles(nullptr, listed), UNZ_PARAMERROR);
    EXPECT_TRUE(listed.empty());
}

} // namespace
