#include "common/ApplicationName.h"
#include "common/OutputStream.h"

namespace Common {

OutputStreamToFile::OutputStreamToFile(bool append)
    : OutputStreamToFile(getApplicationName() + ".log", append)
{
}

OutputStreamToFile::OutputStreamToFile(const Common::string& path, bool append)
    : m_file(std::fopen(path.c_str(), append ? "ab" : "wb"))
    , m_failed(m_file == nullptr)
{
}

OutputStreamToFile::~OutputStreamToFile()
{
    if (m_file != nullptr)
        close();
}

void OutputStreamToFile::write(const void* bytes, const std::size_t& length)
{
    if (m_file == nullptr) {
        m_failed = true;
        return;
    }
    const bool written = std::fwrite(bytes, 1, length, m_file) == length;
    const bool flushed = std::fflush(m_file) == 0;
    m_failed = m_failed || !written || !flushed;
}

bool OutputStreamToFile::isOpen() const
{
    return m_file != nullptr;
}

bool OutputStreamToFile::failed() const
{
    return m_failed;
}

bool OutputStreamToFile::close()
{
    if (m_file == nullptr) {
        m_failed = true;
        return false;
    }
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    m_failed = m_failed || !closed;
    return !m_failed;
}

} // namespace Common
