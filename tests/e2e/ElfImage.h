#pragma once

#include <elf.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/FileText.h"

namespace E2E {

// A 64-bit ELF file of the host's byte order, read whole, for what it says of itself. Every
// place it names is checked against its size: a file that is no such ELF file, or whose headers
// point outside it, throws std::runtime_error naming the file.
class ElfImage {
public:
    explicit ElfImage(const std::string& path) : m_path(path), m_bytes(TestSupport::fileText(path))
    {
        const auto header = at<Elf64_Ehdr>(0);
        if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
            header.e_ident[EI_DATA] != HOST_DATA)
            fail("is no 64-bit ELF file of the host's byte order");
        if (header.e_shnum != 0 && header.e_shentsize != sizeof(Elf64_Shdr))
            fail("has section headers of another size");
        m_header = header;
    }

    // The shared objects the file needs, by the names its dynamic section gives them (its
    // DT_NEEDED entries, in order); none for a file without a dynamic section.
    std::vector<std::string> neededLibraries() const
    {
        std::vector<std::string> needed;
        for (unsigned index = 0; index < m_header.e_shnum; ++index) {
            const Elf64_Shdr dynamic = section(index);
            if (dynamic.sh_type != SHT_DYNAMIC)
                continue;
            const Elf64_Shdr names = section(dynamic.sh_link);
            for (std::uint64_t entry = 0; entry + sizeof(Elf64_Dyn) <= dynamic.sh_size; entry += sizeof(Elf64_Dyn)) {
                const auto tag = at<Elf64_Dyn>(dynamic.sh_offset + entry);
                if (tag.d_tag == DT_NULL)
                    break;
                if (tag.d_tag == DT_NEEDED)
                    needed.push_back(text(names, tag.d_un.d_val));
            }
        }
        return needed;
    }

private:
    static constexpr unsigned char HOST_DATA = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

    [[noreturn]] void fail(const std::string& what) const { throw std::runtime_error(m_path + " " + what); }

    // The record at the offset, copied out: the file's bytes keep no alignment.
    template <class Record>
    Record at(std::uint64_t offset) const
    {
        if (offset > m_bytes.size() || m_bytes.size() - offset < sizeof(Record))
            fail("names a place past its end");
        Record record;
        std::memcpy(&record, m_bytes.data() + offset, sizeof record);
        return record;
    }

    Elf64_Shdr section(std::uint64_t index) const
    {
        if (index >= m_header.e_shnum)
            fail("names a section it does not have");
        return at<Elf64_Shdr>(m_header.e_shoff + index * sizeof(Elf64_Shdr));
    }

    // The NUL-terminated text at the offset inside the string table section.
    std::string text(const Elf64_Shdr& table, std::uint64_t offset) const
    {
        if (offset >= table.sh_size || table.sh_offset > m_bytes.size() || m_bytes.size() - table.sh_offset < table.sh_size)
            fail("names a text outside its string table");
        const char* start = m_bytes.data() + table.sh_offset + offset;
        const void* end = std::memchr(start, '\0', table.sh_size - offset);
        if (end == nullptr)
            fail("has a text without its end in its string table");
        return std::string(start, static_cast<const char*>(end));
    }

    std::string m_path;
    std::string m_bytes;
    Elf64_Ehdr m_header{};
};

} // namespace E2E
