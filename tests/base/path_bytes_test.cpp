// A system path turned into the bytes that paths are kept as, and back: the
// window program names its edits file this way, from the settings folder the
// system gives.

#include "base/file_system.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace calvaro::test {
namespace {

TEST(PathBytes, ASystemPathComesBackThroughItsBytes)
{
#ifdef _WIN32
    if (GetACP() != 1252)
        GTEST_SKIP() << "the checks below are for the Windows-1252 code page";
    const std::filesystem::path path(L"C:\\Users\\Jos\u00E9\\AppData\\Calvaro\\calvaro-edits.txt");
    EXPECT_EQ(file_system::path_bytes(path), "C:\\Users\\Jos\xE9\\AppData\\Calvaro\\calvaro-edits.txt");
    // A character that the code page lacks cannot be named by bytes: "?"
    // makes the path fail to open rather than name another file.
    EXPECT_EQ(file_system::path_bytes(std::filesystem::path(L"C:\\\u4E2D\\x")), "C:\\?\\x");
    // Nor as a look-alike: a dotless i is no "i", which would name another folder.
    EXPECT_EQ(file_system::path_bytes(std::filesystem::path(L"C:\\I\u0131k\\x")), "C:\\I?k\\x");
#else
    const std::filesystem::path path("/home/jos\xC3\xA9/.config/calvaro/calvaro-edits.txt");
#endif
    EXPECT_EQ(file_system::native_path(file_system::path_bytes(path)), path);
}

}  // namespace
}  // namespace calvaro::test
