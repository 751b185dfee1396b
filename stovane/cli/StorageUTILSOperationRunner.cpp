#include "cli/StorageUTILS.h"

void StorageUTILS::modifyAttributeParameter(const std::string&, const std::string&, const std::string&,
                                            const std::string&, const std::string&)
{
}

void StorageUTILS::performOperationOnTargets(const std::string&, const CMFacade::ParameterPairs&) {}
