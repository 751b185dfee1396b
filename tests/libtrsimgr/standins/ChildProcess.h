#pragma once

#include <functional>

namespace TrsimgrTest {

// Runs `body` in a child process of its own (the library's process-wide state starts fresh
// there) and returns its exit status: 0 when the body returned without a test failure, 1
// when an expectation failed, or the signal number plus 128 when the child was killed. The
// child ends through exit(), so the library's exit handlers run in it.
int runInChild(const std::function<void()>& body);

} // namespace TrsimgrTest
