#include "common/InputStream.h"

namespace Common {

void InputStream::readBuffer(InputStream& stream, Common::string& text)
{
    stream.readAll(text);
}

void InputStream::readChar(InputStream& stream, Common::string& text)
{
    stream.readChar(text);
}

void InputStream::readLine(InputStream& stream, Common::string& text)
{
    stream.readLine(text);
}

InputStream& InputStream::operator>>(ReadFunction reader)
{
    m_readFunction = reader;
    return *this;
}

InputStream& InputStream::operator>>(Common::string& text)
{
    m_readFunction(*this, text);
    return *this;
}

} // namespace Common
