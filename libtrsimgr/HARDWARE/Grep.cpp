#include "libtrsimgr/HARDWARE/Grep.h"

#include <cctype>
#include <cstdio>

#include "platform/Host.h"

Grep::Grep(const char* path)
{
    std::FILE* file = Platform::host().fopen(path, "r");
    if (file == nullptr)
        return;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        if (std::isspace(c) == 0)
            m_words += static_cast<char>(c);
    }
    std::fclose(file);
}

bool Grep::operator()(const char* text) const
{
    return m_words.find(text) != std::string::npos;
}
