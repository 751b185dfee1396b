#pragma once

// Fills every entry of the shell's service table with the program's own implementation.
void installShellServices();
