#pragma once

#include <cstdio>
#include <map>
#include <string>

namespace Output {

// The removable devices that the diag command offers to save its report on, numbered from 1
// in path order (entries without a path are skipped). Two devices with the same label share
// one label entry, which keeps the path of the later one.
class RemovableDeviceMenu {
public:
    struct Choice {
        std::string path;
        std::string label;
    };

    // `devices` maps device path to display label.
    explicit RemovableDeviceMenu(const std::map<std::string, std::string>& devices);

    std::size_t size() const { return m_labelsByNumber.size(); }
    // "Valid devices to save to:" and one "<number>) <label>" line per device.
    const std::string& text() const { return m_text; }
    // The device of the number, given as decimal text; false when no device has it.
    bool choose(const std::string& number, Choice& choice) const;

private:
    std::map<std::string, std::string> m_labelsByNumber;
    std::map<std::string, std::string> m_pathsByLabel;
    std::string m_text;
};

// Reads one answer line of at most 31 characters, without its line end; the rest of a
// longer line is read and dropped. False at end of input before any character. The
// program's output is flushed first, so the question shows before the answer is awaited.
bool readMenuAnswer(std::FILE* input, std::string& answer);

} // namespace Output
