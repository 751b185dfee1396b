#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <semaphore.h>
#include <string>
#include <unistd.h>

// Semaphore names of one test: unique to the process and the test, unlinked when done, so
// that parallel runs and other programs' semaphores are never touched.
class SemaphoreTestName {
public:
    explicit SemaphoreTestName(const std::string& suffix = "")
        : m_name(uniqueName(suffix))
    {
        sem_unlink(m_name.c_str());
    }
    ~SemaphoreTestName() { sem_unlink(m_name.c_str()); }

    SemaphoreTestName(const SemaphoreTestName&) = delete;
    SemaphoreTestName& operator=(const SemaphoreTestName&) = delete;

    const std::string& name() const { return m_name; }
    const char* c_str() const { return m_name.c_str(); }

    bool exists() const
    {
        sem_t* handle = sem_open(c_str(), 0);
        if (handle == SEM_FAILED) {
            return false;
        }
        sem_close(handle);
        return true;
    }

    // The semaphore's value; -1 when it does not exist.
    int value() const
    {
        sem_t* handle = sem_open(c_str(), 0);
        if (handle == SEM_FAILED) {
            return -1;
        }
        int current = -1;
        sem_getvalue(handle, &current);
        sem_close(handle);
        return current;
    }

    // Makes the semaphore as another program would.
    void makeExisting(unsigned int value) const
    {
        sem_t* handle = sem_open(c_str(), O_CREAT | O_EXCL, 0644, value);
        if (handle != SEM_FAILED) {
            sem_close(handle);
        }
    }

private:
    static std::string uniqueName(const std::string& suffix)
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "stovane-test." + std::to_string(getpid()) + "." +
                           test->test_suite_name() + "." + test->name() + suffix;
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    }

    std::string m_name;
};
