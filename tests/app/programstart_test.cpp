// What the real program reads from its resources folder until its main
// window shows: the folder is listed once and each text table opened once,
// however often the start looks the tables up and loads them. The program
// runs from a folder of the test's own, whose resources the kernel reports
// every opening of (inotify), so that no other program started beside the
// test is counted.

#include "support/guitest.h"
#include "support/programprocess.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// A program folder of the test's own: the program linked in (copied where
// the file system cannot link), its folders copied.
bool MakeProgramFolder(const fs::path& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
    if (!fs::create_directories(folder, error))
        return false;
    for (const fs::directory_entry& entry : fs::directory_iterator(KESTRO_BIN_DIR, error)) {
        const fs::path target = folder / entry.path().filename();
        if (entry.is_directory())
            fs::copy(entry.path(), target, fs::copy_options::recursive, error);
        else if (entry.path().filename() == "kestro") {
            fs::create_hard_link(entry.path(), target, error);
            if (error)
                fs::copy_file(entry.path(), target, error);
        }
        if (error)
            return false;
    }
    return fs::exists(folder / "kestro") && fs::exists(folder / "resources");
}

// The openings of one folder and of the files in it, as the kernel reports
// them; the folder itself under the empty name.
class Openings {
public:
    explicit Openings(const fs::path& folder) {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0 && inotify_add_watch(m_fd, folder.c_str(), IN_OPEN) < 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~Openings() {
        if (m_fd >= 0)
            close(m_fd);
    }
    Openings(const Openings&) = delete;
    Openings& operator=(const Openings&) = delete;

    bool IsWatching() const { return m_fd >= 0; }

    // Every opening reported so far, by name.
    const std::map<std::string, int>& Counts() {
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; m_fd >= 0 && (n = read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                ++m_counts[event->len > 0 ? std::string(event->name) : std::string()];
                p += sizeof(inotify_event) + event->len;
            }
        }
        return m_counts;
    }

    int Of(const std::string& name) {
        const auto& counts = Counts();
        const auto found = counts.find(name);
        return found == counts.end() ? 0 : found->second;
    }

private:
    int m_fd = -1;
    std::map<std::string, int> m_counts;
};

TEST(ProgramStart, ListsTheResourcesFolderAndOpensEachTextTableOnceBeforeTheWindow) {
    programtest::XDisplay x;
    ASSERT_NE(x.get(), nullptr) << "needs the X display of scripts/test";
    const fs::path folder = fs::current_path() / "programstart-folder";
    ASSERT_TRUE(MakeProgramFolder(folder)) << folder;
    Openings openings(folder / "resources");
    ASSERT_TRUE(openings.IsWatching());

    programtest::Program program;
    ASSERT_TRUE(program.Start({}, testenv::MakeTempDir(), (folder / "kestro").string()));
    const wxString title = "Inverter 0.01";
    programtest::Window window = 0;
    EXPECT_TRUE(guitest::WaitFor([&] { return (window = x.FindByTitleEnd(title)) != 0 || program.HasEnded(); },
                                 60000));
    ASSERT_NE(window, 0u) << "no main window: " << program.Errors().utf8_string();

    // The brand table is loaded twice (in the start language, then in the
    // chosen one) and three tables are looked up.
    EXPECT_EQ(openings.Of(""), 1) << "listings of the resources folder";
    for (const char* table : {"kestro.brand.csv", "kestro.text.csv"})
        EXPECT_EQ(openings.Of(table), 1) << table;
    program.Stop();
    std::error_code error;
    fs::remove_all(folder, error);
}

}  // namespace
