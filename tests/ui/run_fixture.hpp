#pragma once
// A run from the window logic in a fresh folder: the settings name the history
// file and the list file in it.

#include "support/temp_dir.hpp"

#include "conversion/conversion_settings.hpp"

#include <gtest/gtest.h>

namespace calvaro::test {

class RunTest : public ::testing::Test {
protected:
    TempDir dir_;
    ConversionSettings settings_;

    void SetUp() override
    {
        settings_.HistPath = dir_.file("history.dat");
        settings_.LCDPath = dir_.file("list.lcd");
    }
};

}  // namespace calvaro::test
