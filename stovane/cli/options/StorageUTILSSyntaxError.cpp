#include "cli/options/StorageUTILS.h"

#include "cli/output/ErrorReporter.h"

// Prints the command line and reports the first word that no handler took.
bool StorageUTILS::reportSyntaxError()
{
    if (m_parameters.empty()) {
        return false;
    }
    m_printer.printLine("");
    m_printer.printLine("Command Line Entered: ");
    m_printer.printLine("   " + m_commandText);
    CError::reportError("\"" + m_parameters.front().first + "\"  See help for usage.", "", 1);
    return true;
}

void StorageUTILS::reportSyntaxErrorOnce(bool& reported)
{
    if (!reported && reportSyntaxError()) {
        reported = true;
    }
}
