#pragma once

#include <string>

class HelpTopicList;

// The search report: the heading (or the list's general text, laid out), then for every kept
// topic its syntax line and its description with the target sentence, indented.
std::string searchHelpTopics(const HelpTopicList& list);

// "Examples:" and the example lines of every kept topic, each indented by three blanks.
std::string formatHelpExamples(const HelpTopicList& list);
