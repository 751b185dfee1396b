#pragma once

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simulator/host/SimulatedHostIo.h"
#include "support/SimulatedMachine.h"

namespace TrsimgrTest {

// The simulated host with knobs and records for the driver tests: which paths were opened,
// looked up and listed, which ioctl requests were made (a hook sees each argument before the
// device does), and requests or opens made to fail.
class ObservedHost : public Simulator::SimulatedHostIo {
public:
    using SimulatedHostIo::SimulatedHostIo;

    int open(const char* path, int flags, mode_t mode = 0) override
    {
        {
            std::lock_guard<std::mutex> lock(m_records);
            opened.push_back(path);
            auto failing = failedOpens.find(path);
            if (failing != failedOpens.end() && failing->second > 0) {
                --failing->second;
                errno = ENOENT;
                return -1;
            }
        }
        return SimulatedHostIo::open(path, flags, mode);
    }
    int access(const char* path, int mode) override
    {
        record(lookedUp, path);
        return SimulatedHostIo::access(path, mode);
    }
    int listDirectory(const char* path, std::vector<std::string>& names) override
    {
        record(listed, path);
        return SimulatedHostIo::listDirectory(path, names);
    }
    int ioctl(int fd, unsigned long request, void* argument) override
    {
        {
            std::lock_guard<std::mutex> lock(m_records);
            requests.push_back(request);
            if (onIoctl)
                onIoctl(request, argument);
            if (refused.count(request) != 0) {
                errno = ENOTTY;
                return -1;
            }
        }
        return SimulatedHostIo::ioctl(fd, request, argument);
    }

    // How often a path or request appears in a record.
    static int count(const std::vector<std::string>& record, const std::string& path)
    {
        return static_cast<int>(std::count(record.begin(), record.end(), path));
    }
    int countRequests(unsigned long request) const
    {
        return static_cast<int>(std::count(requests.begin(), requests.end(), request));
    }

    std::vector<std::string> opened;
    std::vector<std::string> lookedUp;
    std::vector<std::string> listed;
    std::vector<unsigned long> requests;
    std::set<unsigned long> refused;
    std::map<std::string, int> failedOpens; // path to the number of opens that fail
    std::function<void(unsigned long, void*)> onIoctl;

private:
    void record(std::vector<std::string>& into, const char* path)
    {
        std::lock_guard<std::mutex> lock(m_records);
        into.push_back(path);
    }

    std::mutex m_records;
};

// A simulated machine whose host is observed.
using ObservedMachine = TestSupport::BasicSimulatedMachine<ObservedHost>;

} // namespace TrsimgrTest
