// Stands in for an external tool: writes its current folder and every
// argument it was started with, one a line, to the file named by
// ARGV_RECORDER_OUT (whole or not at all), then, when ARGV_RECORDER_HOLD
// names a file, stays until that file exists (at most a minute).

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    const char* out = std::getenv("ARGV_RECORDER_OUT");
    if (!out || !*out)
        return 2;
    const std::string partial = std::string(out) + ".part";
    {
        std::ofstream file(partial, std::ios::binary);
        file << std::filesystem::current_path().string() << '\n';
        for (int i = 0; i < argc; ++i)
            file << argv[i] << '\n';
        if (!file)
            return 3;
    }
    if (std::rename(partial.c_str(), out) != 0)
        return 4;
    if (const char* hold = std::getenv("ARGV_RECORDER_HOLD"); hold && *hold) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!std::filesystem::exists(hold) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}
