#pragma once
// The stand-in drive-support library from the program folder, with the
// faults of each test written to its control file, and every call it gets
// written to a log the test can read.
#include "pendaro/drivesupportwrapper.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pendarotest {

inline const std::string kProgramLibrary = KESTRO_BIN_DIR "/DriveSupportWrapper.so";
inline const std::string kIncompleteLibrary = KESTRO_TESTLIBS_DIR "/incomplete/DriveSupportWrapper.so";

class StandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string dir = testenv::MakeTempDir();
        m_control = testenv::HomeDir() + "/drivesupport-control";
        m_log = dir + "/calls.log";
        // Set before any thread of the test runs; the library reads it at
        // every call.
        setenv("KESTRO_DRIVESUPPORT_CONTROL", m_control.c_str(), 1);
        SetFaults("");
        ASSERT_TRUE(Pendaro::SetDriveSupportFile(wxFileName(kProgramLibrary)));
    }
    void TearDown() override { SetFaults(""); }

    void SetFaults(const std::string& faults) {
        std::ofstream(m_control, std::ios::trunc) << "log=" << m_log << ' ' << faults;
    }
    // The calls the library got, "Name drive" each.
    std::vector<std::string> Calls() const {
        std::vector<std::string> lines;
        std::ifstream file(m_log);
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }
    size_t CountCalls(const std::string& name) const {
        size_t n = 0;
        for (const std::string& line : Calls())
            if (line.rfind(name + " ", 0) == 0)
                ++n;
        return n;
    }
    void ClearCalls() { std::ofstream(m_log, std::ios::trunc); }

    std::string m_control;
    std::string m_log;
};

}  // namespace pendarotest
