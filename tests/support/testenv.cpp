/*
 * Gives a test run a throwaway home folder, along with helpers for files, exit codes and a file
 * size limit. The folder's path sits in one process-wide string that stays empty until the first
 * request, which creates the folder, redirects the environment variables and registers the removal
 * at exit. Folders for single tests lie below that home, so they go with it.
 */
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

namespace fs = std::filesystem;

namespace testenv {
namespace {

std::string g_home;

// Runs from atexit, where an exception would end in std::terminate, so errors go into ec. Setting
// KESTRO_KEEP_TEST_HOME, even to an empty value, keeps the folder.
void RemoveHome() {
    std::error_code ec;
    if (!g_home.empty() && !std::getenv("KESTRO_KEEP_TEST_HOME"))
        fs::remove_all(g_home, ec);
}

}  // namespace

const std::string& IsolateHome() {
    if (!g_home.empty())
        return g_home;
    std::string pattern = (fs::temp_directory_path() / "kestro-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data()))
        std::abort();
    g_home = pattern;
    fs::create_directories(g_home + "/.config");
    setenv("HOME", g_home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_home + "/.config").c_str(), 1);
    // The drive-support stand-in keeps its drives' settings there.
    setenv("XDG_CACHE_HOME", (g_home + "/.cache").c_str(), 1);
    std::atexit(RemoveHome);
    return g_home;
}

const std::string& HomeDir() { return IsolateHome(); }

std::string MakeTempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "dir";
    // Parameterised tests have slashes in their names: "All/Suite.Case/0" becomes
    // "All_Suite.Case_0", a single folder level.
    for (char& c : name)
        if (c == '/')
            c = '_';
    fs::path dir = fs::path(HomeDir()) / "tmp" / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir.string();
}

bool ListingOnly() { return GTEST_FLAG_GET(list_tests); }

int ExitCode(int runAllTestsResult) {
    const auto* unit = ::testing::UnitTest::GetInstance();
    // A single passed test keeps the 0, as does a run in which no test was skipped.
    if (runAllTestsResult == 0 && unit->successful_test_count() == 0 && unit->skipped_test_count() > 0)
        return kSkippedExitCode;
    return runAllTestsResult;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool WithFileSizeLimit(size_t limit, const std::function<bool()>& run) {
    rlimit saved;
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0) {
        ADD_FAILURE() << "no file size limit to set";
        return run();
    }
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit drops; the hard one stays, so the process may raise it again afterwards.
    small.rlim_cur = static_cast<rlim_t>(limit);
    if (setrlimit(RLIMIT_FSIZE, &small) != 0)
        ADD_FAILURE() << "the file size limit was refused";
    const bool result = run();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    return result;
}

}  // namespace testenv
