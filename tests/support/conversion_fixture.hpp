#pragma once
// A conversion in a fresh folder: the history file and the list file live in
// it, the fake host holds the settings.

#include "base/files.hpp"
#include "conversion/run/run.hpp"
#include "support/fake_host.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace calvaro::test {

class ConversionTest : public ::testing::Test {
protected:
    TempDir dir_;
    FakeHost host_;

    void SetUp() override
    {
        host_.settings_.HistPath = dir_.file("history.dat");
        host_.settings_.LCDPath = dir_.file("list.lcd");
    }

    // Writes the history file, runs and returns the list file. An earlier list
    // is removed first: a history that gives no entry would keep it.
    std::string convert(const std::string& history)
    {
        write_file(host_.settings_.HistPath, history);
        std::filesystem::remove(host_.settings_.LCDPath);
        EXPECT_EQ(host_.run(), RunOutcome::Done);
        return read_file(host_.settings_.LCDPath);
    }

    // Runs a conversion that must end with a file error whose message names
    // path (in double quotes) and reason.
    void expect_file_error(const std::string& path, const std::string& reason)
    {
        try {
            host_.run();
            ADD_FAILURE() << path << ": no error";
        } catch (const FileError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
            EXPECT_NE(message.find(reason), std::string::npos) << message;
        }
    }

    // The names in the folder, so that a test can tell that no temporary file stayed.
    std::set<std::string> folder_contents() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            names.insert(entry.path().filename().string());
        return names;
    }
};

}  // namespace calvaro::test
