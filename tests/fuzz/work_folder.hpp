#pragma once
// A folder for one fuzzing session, in memory where the system offers one, so
// that each run can write its files quickly under the same names. It is removed
// when the session ends.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace calvaro::fuzz {

inline const std::filesystem::path& work_folder(const std::string& name)
{
    namespace fs = std::filesystem;
    // Kept for the whole process: the exit handler below still needs it.
    static const fs::path* const folder = [&] {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        auto* f = new fs::path(base / ("calvaro-fuzz-" + name + "-" + std::to_string(::getpid())));
        fs::create_directories(*f);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(*folder, ec);
        });
        return f;
    }();
    return *folder;
}

}  // namespace calvaro::fuzz
