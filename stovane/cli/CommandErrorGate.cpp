#include "cli/CommandErrorGate.h"

#include "cli/ErrorReporter.h"

CommandErrorGate::CommandErrorGate() : m_earlierCode(CError::getErrorCode()) { CError::m_nErrorCode = 0; }

CommandErrorGate::~CommandErrorGate()
{
    if (CError::getErrorCode() == 0) {
        CError::m_nErrorCode = m_earlierCode;
    }
}
