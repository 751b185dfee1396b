#pragma once

#include "common/NamedSemaphore.h"
#include "common/NonCopyable.h"
#include "common/String.h"

#include <cstdint>

namespace Common::Synchronization {

// A named inter-process lock object over a named semaphore (see NamedSemaphore.h). The object
// that created the semaphore unlinks its name when closed; one that only opened an existing
// semaphore leaves it alone.
class Mutex : public NonCopyable {
public:
    explicit Mutex(const Common::string& name);
    ~Mutex() override;

    // Opens the semaphore of the name, creating it when absent. True when this object created
    // it. An object that created it stays as it is.
    bool open();
    // Unlinks the name of a semaphore this object created. True when the object is closed
    // afterwards; false for one that only opened an existing semaphore.
    bool close();

private:
    enum class State : std::int32_t { Created = 0, Opened = 1, Closed = 2 };

    void closeHandle();

    State m_state = State::Closed;
    Common::string m_name;
    NamedSemaphore::Handle m_handle = nullptr;
};

} // namespace Common::Synchronization
