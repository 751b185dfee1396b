#include "cli/options/StorageUTILS.h"

StorageUTILS::StorageUTILS(std::ostream* stream, bool lineEditing, bool syntaxError)
    : m_printer(stream), m_syntaxError(syntaxError), m_lineEditing(lineEditing)
{
}

StorageUTILS::~StorageUTILS() = default;

bool StorageUTILS::alwaysTrue() { return true; }
