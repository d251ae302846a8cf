#pragma once

// Sends one file descriptor (the error output, say) into a file while it
// lives: what the toolkit or the program wrote there, read back in a test.

#include "support/testenv.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace testenv {

class FdCapture {
public:
    FdCapture(int fd, const std::string& path) : m_fd(fd), m_path(path) {
        fflush(nullptr);
        m_saved = dup(fd);
        int file = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
        dup2(file, fd);
        close(file);
    }
    ~FdCapture() { Stop(); }
    FdCapture(const FdCapture&) = delete;
    FdCapture& operator=(const FdCapture&) = delete;
    // Gives the descriptor back and returns what was written meanwhile.
    std::string Stop() {
        if (m_saved >= 0) {
            fflush(nullptr);
            dup2(m_saved, m_fd);
            close(m_saved);
            m_saved = -1;
        }
        return ReadFileBytes(m_path);
    }

private:
    int m_fd;
    int m_saved = -1;
    std::string m_path;
};

}  // namespace testenv
