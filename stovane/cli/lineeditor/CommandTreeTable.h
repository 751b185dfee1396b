#pragma once

class CmdLineProcessor;

// Adds the shell's completion vocabulary to the editor's command tree.
void buildCommandTree(CmdLineProcessor& processor);
// The same for the shell's editor, CurrentCommandLine.
void buildCommandTree();
