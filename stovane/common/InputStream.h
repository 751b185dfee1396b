#pragma once

#include "common/DataBuffer.h"
#include "common/GlobalStaticAllocator.h"
#include "common/String.h"

#include <cstdio>

namespace Common {

// A byte source read into strings. `operator>>` with one of the static readers chooses how
// the next `operator>>` with a string reads; the default reads the whole rest:
//     stream >> InputStream::readBuffer >> text;
// Every read leaves the string unchanged when the stream is already at its end.
class InputStream : public virtual GlobalStaticAllocator {
public:
    using ReadFunction = void (*)(InputStream&, Common::string&);

    InputStream() = default;
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;
    virtual ~InputStream() = default;

    virtual bool isOpen() const = 0;
    virtual bool eof() const = 0;
    // The next byte; a zero byte gives the empty string.
    virtual void readChar(Common::string& text) = 0;
    // The next line, without its line feed.
    virtual void readLine(Common::string& text) = 0;
    // Every remaining byte.
    virtual void readAll(Common::string& text) = 0;

    static void readBuffer(InputStream& stream, Common::string& text);
    static void readChar(InputStream& stream, Common::string& text);
    static void readLine(InputStream& stream, Common::string& text);

    InputStream& operator>>(ReadFunction reader);
    InputStream& operator>>(Common::string& text);

private:
    ReadFunction m_readFunction = &InputStream::readBuffer;
};

// Reads a file opened in binary mode at construction; a file that cannot be opened gives a
// stream that is not open and at its end at once.
class InputStreamFromFile : public InputStream {
public:
    explicit InputStreamFromFile(const Common::string& path);
    ~InputStreamFromFile() override;

    using InputStream::readChar;
    using InputStream::readLine;

    bool isOpen() const override;
    bool eof() const override;
    // Carriage returns are dropped; a line feed or the end of the file ends the line.
    void readLine(Common::string& text) override;
    void readChar(Common::string& text) override;
    // Every byte from the current position to the end of the file.
    void readAll(Common::string& text) override;

private:
    std::FILE* m_file = nullptr;
};

// Reads a text, which it shares; the text shrinks as it is read and cannot be rewound.
class InputStreamFromBuffer : public virtual DataBuffer, public InputStream {
public:
    explicit InputStreamFromBuffer(const Common::string& text);

    using InputStream::readChar;
    using InputStream::readLine;

    bool isOpen() const override;
    bool eof() const override;
    void readChar(Common::string& text) override;
    // Ends at a line feed, which is consumed together with a carriage return right after it;
    // a carriage return before the line feed stays in the line.
    void readLine(Common::string& text) override;
    void readAll(Common::string& text) override;

private:
    // Drops the first `count` bytes of the rest.
    void consume(Common::size_type count);
};

} // namespace Common
