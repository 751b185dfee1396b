/*
 * Builds a numbered device menu and reads an answer line. The constructor fills two maps, number
 * to label and label to path, along with the text, and choose follows them in that order. Numbers
 * are compared as text, so "1" finds the first device but "01" finds none.
 */
#include "cli/output/RemovableDeviceMenu.h"

#include "cli/lineeditor/ProgramOutput.h"

namespace Output {

namespace {

constexpr const char MENU_HEADING[] = "Valid devices to save to:\n";
// The answer buffer: 31 characters and the terminating zero.
constexpr int ANSWER_BUFFER_SIZE = 32;

void dropRestOfLine(std::FILE* input)
{
    for (int c = std::fgetc(input); c != EOF && c != '\n'; c = std::fgetc(input)) {
    }
}

} // namespace

RemovableDeviceMenu::RemovableDeviceMenu(const std::map<std::string, std::string>& devices) : m_text(MENU_HEADING)
{
    std::size_t number = 0;
    for (const auto& [path, label] : devices) {
        // Skipping before the number is raised keeps the menu's numbers free of gaps.
        if (path.empty()) {
            continue;
        }
        const std::string numberText = std::to_string(++number);
        m_labelsByNumber[numberText] = label;
        m_pathsByLabel[label] = path;
        m_text += numberText + ") " + label + "\n";
    }
}

bool RemovableDeviceMenu::choose(const std::string& number, Choice& choice) const
{
    const auto label = m_labelsByNumber.find(number);
    if (label == m_labelsByNumber.end()) {
        return false;
    }
    choice = Choice{m_pathsByLabel.at(label->second), label->second};
    return true;
}

bool readMenuAnswer(std::FILE* input, std::string& answer)
{
    LineEditor::ProgramOutput::flush();
    char buffer[ANSWER_BUFFER_SIZE];
    if (std::fgets(buffer, sizeof(buffer), input) == nullptr) {
        return false;
    }
    answer = buffer;
    if (!answer.empty() && answer.back() == '\n') {
        answer.pop_back();
    } else {
        // The buffer filled up before the line end, or the input ended. After exactly 31
        // characters just the newline is left, and it must go too, or the next read would take it
        // for an empty answer.
        dropRestOfLine(input);
    }
    // A line ended by "\r\n" still carries its '\r' here.
    if (!answer.empty() && answer.back() == '\r') {
        answer.pop_back();
    }
    return true;
}

} // namespace Output
