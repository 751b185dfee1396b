#include "core/Filter.h"

namespace Core {

FilterReturn NullFilter::Apply(const Common::shared_ptr<Device>&)
{
    return FilterReturn();
}

}  // namespace Core
