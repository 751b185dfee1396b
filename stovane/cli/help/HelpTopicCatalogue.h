#pragma once

#include <list>

#include "cli/help/HelpTopic.h"

// Appends the whole catalogue of help topics, in its fixed order, to the list.
void appendHelpTopicCatalogue(std::list<HelpTopic>& topics);
