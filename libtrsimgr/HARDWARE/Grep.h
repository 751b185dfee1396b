#pragma once

#include <string>

// Whether a small text file mentions a name: the file is read once, when the object is made,
// and kept as its words run together (all white space left out); each test is then a plain
// substring search. The operating-system layer uses it on "/proc/partitions" to test whether
// the kernel lists a disk. A file that cannot be read gives an empty text.
class Grep {
public:
    explicit Grep(const char* path);

    // Whether `text` occurs in the stored words; the empty text always does.
    bool operator()(const char* text) const;

private:
    std::string m_words;
};
