/*
 * Looks up the device paths once, then probes the numbers in turn on the worker thread and hands
 * over the results under m_lock. The window's thread collects them with TakeResults and asks
 * IsFinished for the end. A separate helper names the group that owns a device.
 */
#include "dialogs/portprobe.h"

#include "platform/comportmap.h"

#include <grp.h>
#include <sys/stat.h>

#include <map>
#include <string>

PortProbe::PortProbe(std::vector<uint32_t> numbers) : m_numbers(std::move(numbers)) {}

PortProbe::~PortProbe() {
    // The worker reads m_numbers and fills m_results until it ends.
    StopAndWaitForDestruction();
}

std::vector<PortProbeResult> PortProbe::TakeResults() {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<PortProbeResult> taken;
    taken.swap(m_results);
    return taken;
}

bool PortProbe::IsFinished() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_finished;
}

void PortProbe::Run() {
    // One look at the devices for every number, not one per number.
    std::map<uint32_t, std::string> paths;
    for (const comportmap::PortEntry& entry : comportmap::ListPorts())
        paths[entry.number] = entry.path;
    for (uint32_t number : m_numbers) {
        // A stop takes effect between two ports; a probe already under way is waited for.
        if (IsStopRequested())
            break;
        PortProbeResult result;
        result.number = number;
        if (auto found = paths.find(number); found != paths.end()) {
            result.path = wxString::FromUTF8(found->second);
            result.access = mvx::ProbeDevice(result.path, &result.error);
        }
        // Locked only now, so a slow probe never blocks TakeResults.
        std::lock_guard<std::mutex> guard(m_lock);
        m_results.push_back(result);
    }
    std::lock_guard<std::mutex> guard(m_lock);
    // Set after the last result: a reader that sees true and then calls TakeResults misses
    // nothing.
    m_finished = true;
}

wxString DeviceGroupName(const wxString& path) {
    struct stat info {};
    if (::stat(path.utf8_str(), &info) != 0)
        return "dialout";
    struct group entry {};
    struct group* found = nullptr;
    char buffer[1024];
    if (::getgrgid_r(info.st_gid, &entry, buffer, sizeof buffer, &found) != 0 || !found || !found->gr_name)
        return "dialout";
    return wxString::FromUTF8(found->gr_name);
}
