#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace testenv {

// Points HOME and XDG_CONFIG_HOME at a fresh temporary folder so that no
// test reads or writes the configuration of the user who runs it.
// Returns the folder; it is removed again at process exit.
const std::string& IsolateHome();

// The temporary home set up by IsolateHome.
const std::string& HomeDir();

// A fresh, empty folder below the temporary home, named after the
// running test.
std::string MakeTempDir();

// Whether the test program was only asked for its list of tests, which
// needs neither the toolkit nor a display. Call after InitGoogleTest,
// which takes the gtest flags out of the arguments.
bool ListingOnly();

// The exit code of a test program from what RUN_ALL_TESTS answered: 77,
// which ctest counts as skipped, when every test that ran was skipped.
constexpr int kSkippedExitCode = 77;
int ExitCode(int runAllTestsResult);

// Whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& bytes);

// Runs `run` while no file of the process may grow beyond `limit` bytes,
// as on a full disk (a write beyond it fails instead of raising SIGXFSZ);
// answers its result.
bool WithFileSizeLimit(size_t limit, const std::function<bool()>& run);

}  // namespace testenv
