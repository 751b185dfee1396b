#pragma once

// Installs the help-topic catalogue as the command shell's help-topic index.
void installHelpTopics();
