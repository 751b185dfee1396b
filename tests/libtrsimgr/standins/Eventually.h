#pragma once

#include <functional>

namespace TrsimgrTest {

// Whether `condition` holds within a generous real-time bound, polled every few
// milliseconds: for what another thread does in its own time (a worker left behind ending).
bool eventually(const std::function<bool()>& condition);

} // namespace TrsimgrTest
