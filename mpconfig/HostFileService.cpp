#include "mpconfig/HostFileService.h"

#include <cstring>

#include "platform/Host.h"

namespace Kelvat {

HostFileService::~HostFileService()
{
    for (std::FILE*& file : m_files)
        if (file != nullptr) {
            std::fclose(file);
            file = nullptr;
        }
}

std::string HostFileService::nameWithin(const char* field, std::size_t fieldSize)
{
    return std::string(field, ::strnlen(field, fieldSize));
}

bool HostFileService::isValidMode(std::string_view mode)
{
    if (mode.empty() || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a'))
        return false;
    const std::string_view rest = mode.substr(1);
    return rest.empty() || rest == "b" || rest == "+" || rest == "b+" || rest == "+b";
}

std::uint32_t HostFileService::open(const std::string& name, std::string_view mode)
{
    if (name.empty() || !isValidMode(mode))
        return 0;
    for (std::size_t index = 0; index < capacity; ++index) {
        if (m_files[index] != nullptr)
            continue;
        const std::string how(mode);
        m_files[index] = Platform::host().fopen(name.c_str(), how.c_str());
        return m_files[index] != nullptr ? static_cast<std::uint32_t>(index + 1) : 0;
    }
    return 0;
}

std::FILE* HostFileService::fileOf(std::uint32_t handle) const
{
    if (handle == 0 || handle > capacity)
        return nullptr;
    return m_files[handle - 1];
}

bool HostFileService::holds(std::uint32_t handle) const { return fileOf(handle) != nullptr; }

bool HostFileService::atEnd(std::uint32_t handle) const
{
    std::FILE* const file = fileOf(handle);
    return file != nullptr && std::feof(file) != 0;
}

std::size_t HostFileService::read(std::uint32_t handle, void* buffer, std::size_t size)
{
    std::FILE* const file = fileOf(handle);
    return file != nullptr ? std::fread(buffer, 1, size, file) : 0;
}

std::size_t HostFileService::write(std::uint32_t handle, const void* data, std::size_t size)
{
    std::FILE* const file = fileOf(handle);
    return file != nullptr ? std::fwrite(data, 1, size, file) : 0;
}

bool HostFileService::close(std::uint32_t handle)
{
    std::FILE* const file = fileOf(handle);
    if (file == nullptr)
        return false;
    std::fclose(file);
    m_files[handle - 1] = nullptr;
    return true;
}

} // namespace Kelvat
