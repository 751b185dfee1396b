#pragma once

// Installs the show and status printers of this folder into the shell's service table.
void installShowServices();
