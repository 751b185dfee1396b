#include "common/InputStream.h"

#include <string>

namespace Common {

namespace {

Common::string bytesOf(const std::string& bytes)
{
    return Common::string(bytes.data(), static_cast<Common::size_type>(bytes.size()));
}

} // namespace

InputStreamFromFile::InputStreamFromFile(const Common::string& path)
    : m_file(std::fopen(path.c_str(), "rb"))
{
}

InputStreamFromFile::~InputStreamFromFile()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

bool InputStreamFromFile::isOpen() const
{
    return m_file != nullptr;
}

bool InputStreamFromFile::eof() const
{
    return !isOpen() || std::feof(m_file) != 0;
}

void InputStreamFromFile::readChar(Common::string& text)
{
    if (eof())
        return;
    const int byte = std::fgetc(m_file);
    if (byte == EOF || byte == 0)
        text.clear();
    else
        text = Common::string(static_cast<char>(byte));
}

void InputStreamFromFile::readLine(Common::string& text)
{
    if (eof())
        return;
    std::string line;
    for (int byte = std::fgetc(m_file); byte != EOF && byte != '\n'; byte = std::fgetc(m_file)) {
        if (byte != '\r')
            line += static_cast<char>(byte);
    }
    text = bytesOf(line);
}

// Reads until the end of the data rather than trusting a seek to the end: files of /proc
// and devices report a size of 0.
void InputStreamFromFile::readAll(Common::string& text)
{
    if (eof())
        return;
    std::string bytes;
    char block[4096];
    for (std::size_t got = std::fread(block, 1, sizeof block, m_file); got > 0;
         got = std::fread(block, 1, sizeof block, m_file))
        bytes.append(block, got);
    text = bytesOf(bytes);
}

} // namespace Common
