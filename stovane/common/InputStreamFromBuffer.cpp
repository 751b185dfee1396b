#include "common/InputStream.h"

namespace Common {

InputStreamFromBuffer::InputStreamFromBuffer(const Common::string& text)
    : DataBuffer(text)
{
}

bool InputStreamFromBuffer::isOpen() const
{
    return true;
}

bool InputStreamFromBuffer::eof() const
{
    return m_data.empty();
}

void InputStreamFromBuffer::consume(Common::size_type count)
{
    m_data = m_data.substr(count, m_data.size() - count);
}

void InputStreamFromBuffer::readChar(Common::string& text)
{
    if (eof())
        return;
    const char byte = m_data[0];
    if (byte == '\0')
        text.clear();
    else
        text = Common::string(byte);
    consume(1);
}

void InputStreamFromBuffer::readLine(Common::string& text)
{
    if (eof())
        return;
    const Common::size_type lineFeed = m_data.find('\n');
    if (lineFeed == Common::npos) {
        readAll(text);
        return;
    }
    text = m_data.substr(0, lineFeed);
    Common::size_type consumed = lineFeed + 1;
    if (consumed < m_data.size() && m_data[consumed] == '\r')
        ++consumed;
    consume(consumed);
}

void InputStreamFromBuffer::readAll(Common::string& text)
{
    if (eof())
        return;
    text = m_data;
    m_data.clear();
}

} // namespace Common
