#pragma once

#include "common/DataBuffer.h"
#include "common/GlobalStaticAllocator.h"
#include "common/String.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

namespace Common {

// A byte sink: a file, the console, the debug log or a growing memory buffer.
class OutputStream : public virtual GlobalStaticAllocator {
public:
    OutputStream() = default;
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;
    virtual ~OutputStream() = default;

    virtual void write(const void* bytes, const std::size_t& length) = 0;
};

// Writes to a file opened at construction and flushes it after every write. A file that
// cannot be opened drops every write. A write, flush or close that fails is remembered:
// `failed` tells the caller, and `close` reports the outcome of the whole file.
class OutputStreamToFile : public OutputStream {
public:
    // Opens getApplicationName() followed by ".log" in the working directory; appends when
    // `append` is true, else truncates.
    explicit OutputStreamToFile(bool append);
    OutputStreamToFile(const Common::string& path, bool append);
    ~OutputStreamToFile() override;

    void write(const void* bytes, const std::size_t& length) override;

    bool isOpen() const;
    // A write, flush or close has failed, or the file could not be opened.
    bool failed() const;
    // Closes the file; true when it was open and every write, flush and the close succeeded.
    // Later writes are dropped and count as failures.
    bool close();

private:
    std::FILE* m_file = nullptr;
    bool m_failed = false;
};

// Writes the bytes to standard output as they are.
class OutputStreamToConsole : public OutputStream {
public:
    void write(const void* bytes, const std::size_t& length) override;
};

// Writes each text (up to its first zero byte, and never beyond its length) to the debug log
// as one message. It must not itself be a sink of the debug log.
class OutputStreamToLog : public OutputStream {
public:
    void write(const void* bytes, const std::size_t& length) override;
};

// Collects output in memory, in chunks of CHUNK_SIZE bytes, and joins them into one text
// only when the text is asked for. The buffered data is the text followed by the chunks.
class OutputStreamToBuffer : public virtual DataBuffer, public OutputStream {
public:
    static constexpr std::size_t CHUNK_SIZE = 8192;

    OutputStreamToBuffer() = default;

    void write(const void* bytes, const std::size_t& length) override;
    std::size_t size() const;
    bool empty() const;
    // Moves the chunks into the text.
    void flush() override;
    Common::string str();
    // The joined text's bytes, valid until the next change of the stream.
    const char* c_str();
    // Fills the destination with `length` blanks, then copies up to `length` buffered bytes
    // from `position` into it; returns the number of bytes copied.
    std::size_t read(std::size_t position, char* destination, std::size_t length);
    void clear();

private:
    using Chunk = std::array<char, CHUNK_SIZE>;

    void appendChunk();

    std::vector<std::unique_ptr<Chunk>> m_chunks;
    // Bytes used in the last chunk.
    std::size_t m_fill = 0;
};

} // namespace Common
