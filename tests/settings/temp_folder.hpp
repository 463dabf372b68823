#pragma once
// A test fixture with a fresh folder of its own, removed afterwards.

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace calvaro::test {

class TempFolder : public ::testing::Test {
protected:
    std::filesystem::path path(const std::string& name) const { return dir_.path() / name; }
    const std::filesystem::path& folder() const { return dir_.path(); }

    static void put(const std::filesystem::path& file, const std::string& bytes) { write_file(file, bytes); }
    static std::string get(const std::filesystem::path& file) { return read_file(file); }

private:
    TempDir dir_;
};

}  // namespace calvaro::test
