// The zip reader over an arbitrary archive held in memory: the archive is opened, its entries
// listed, and each entry's size read and its data extracted, once into a buffer of the size it
// reports (capped) and once into a buffer the input sizes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "common/ZipArchive.h"

namespace {

namespace Zip = Common::Compression;

// The most an entry is inflated to here; a larger entry is cut there.
constexpr std::uint32_t MOST_EXTRACTED = 1 << 20;

// An in-memory file holding the bytes, as a diagnostic archive read back would.
void fill(Zip::ZipInMemoryFile& file, const std::string& bytes)
{
    zlib_filefunc_def* functions = file.getFileFunctions();
    voidpf stream = functions->zopen_file(functions->opaque, "", ZLIB_FILEFUNC_MODE_CREATE | ZLIB_FILEFUNC_MODE_WRITE);
    functions->zwrite_file(functions->opaque, stream, bytes.data(), bytes.size());
    functions->zclose_file(functions->opaque, stream);
}

void extractEntry(unzFile unzip, const Common::string& name, std::uint32_t smallCapacity)
{
    std::uint32_t size = 0;
    if (!Zip::getFileSize(unzip, name.c_str(), size))
        return;
    std::vector<unsigned char> whole(std::min(size, MOST_EXTRACTED));
    Zip::extractFile(unzip, name.c_str(), whole.data(), whole.size());
    std::vector<unsigned char> part(smallCapacity);
    Zip::extractFile(unzip, name.c_str(), part.data(), part.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::FuzzInput input(data, size);
    const std::uint32_t smallCapacity = input.take<std::uint8_t>();
    Zip::ZipInMemoryFile file;
    fill(file, input.takeRest());
    unzFile unzip = Zip::openUnzip(file);
    if (unzip == nullptr)
        return 0;
    Common::list<Common::string> names;
    Zip::listFiles(unzip, names);
    for (const Common::string& name : names) {
        extractEntry(unzip, name, smallCapacity);
    }
    Zip::extractFile(unzip, "missing", nullptr, 0);
    Zip::closeUnzip(unzip);
    return 0;
}
