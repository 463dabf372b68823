// Settings files made to hurt: binary junk, a file of 10 MB, a value of 1 MB.
// Loading never fails and takes what it can; saving loses nothing that was in
// the file.

#include "allocation_meter.hpp"

#include "settings/profile_file.hpp"
#include "settings/settings_store.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <random>

using calvaro::ConversionSettings;
using calvaro::load_settings;
using calvaro::save_settings;
using calvaro::test::kMiB;
using calvaro::test::PeakMeter;
using calvaro::test::read_file;
using calvaro::test::TempDir;
using calvaro::test::write_file;

namespace {

std::string junk(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

void expect_same(const ConversionSettings& a, const ConversionSettings& b, const std::string& what)
{
    EXPECT_EQ(a.HistPath, b.HistPath) << what;
    EXPECT_EQ(a.LCDPath, b.LCDPath) << what;
    EXPECT_EQ(a.Header, b.Header) << what;
    EXPECT_EQ(a.Footer, b.Footer) << what;
    EXPECT_EQ(a.DefPre, b.DefPre) << what;
    EXPECT_EQ(a.DefPost, b.DefPost) << what;
    EXPECT_EQ(a.Shared, b.Shared) << what;
    EXPECT_EQ(a.LCDLength, b.LCDLength) << what;
    EXPECT_EQ(a.RowMode, b.RowMode) << what;
    EXPECT_EQ(a.Center, b.Center) << what;
    EXPECT_EQ(a.Prompt, b.Prompt) << what;
}

// Settings that differ from the defaults in every field, bytes above 127 included.
ConversionSettings chosen_settings()
{
    ConversionSettings s;
    s.HistPath = "/data/history.dat";
    s.LCDPath = "/data/list \xe9.lcd";
    s.Header = "\\c\xff";
    s.Footer = " footer ";
    s.DefPre = "\"pre\"";
    s.DefPost = "";
    s.Shared = "|";
    s.LCDLength = 33;
    s.RowMode = calvaro::RowMode::Four;
    s.Center = true;
    s.Prompt = true;
    return s;
}

}  // namespace

TEST(HostileSettings, BinaryJunkLoadsAsDefaultsAndIsKeptBySaving)
{
    TempDir dir;
    const auto file = dir.file("calvaro.INI");
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const std::string bytes = junk(4096 + seed * 97, seed);
        write_file(file, bytes);
        expect_same(load_settings(file), ConversionSettings{}, "seed " + std::to_string(seed));

        save_settings(file, chosen_settings());
        const std::string saved = read_file(file);
        EXPECT_EQ(saved.substr(0, bytes.size()), bytes) << "seed " << seed;
        expect_same(load_settings(file), chosen_settings(), "seed " + std::to_string(seed));
    }
}

TEST(HostileSettings, ATenMegabyteFileLoadsAndSavesWithoutLosingALine)
{
    TempDir dir;
    const auto file = dir.file("calvaro.INI");
    // The settings come last in their section, after 10 MB of other keys and comments.
    std::string bytes = "[Default]\r\n";
    for (int i = 0; bytes.size() < 10 * kMiB; ++i)
        bytes += (i % 2 ? "; comment " : "Other") + std::to_string(i) + "=" + std::string(200, 'v') + "\r\n";
    const std::string others = bytes;
    bytes += "LCD length=42\r\nCenter=1\r\n";
    write_file(file, bytes);

    const PeakMeter meter;
    ConversionSettings loaded = load_settings(file);
    EXPECT_EQ(loaded.LCDLength, 42);
    EXPECT_TRUE(loaded.Center);
    loaded.LCDLength = 43;
    save_settings(file, loaded);
    EXPECT_LT(meter.growth(), 64 * kMiB);

    const std::string saved = read_file(file);
    EXPECT_EQ(saved.substr(0, others.size()), others);
    EXPECT_NE(saved.find("\r\nLCD length=43\r\n"), std::string::npos);
    expect_same(load_settings(file), loaded, "after the save");
}

TEST(HostileSettings, AOneMegabyteValueLoadsAsItsFirst2047Characters)
{
    TempDir dir;
    const auto file = dir.file("calvaro.INI");
    const std::string value = junk(kMiB, 9);
    std::string header;
    for (char c : value)
        header += c == '\n' || c == '\r' ? 'x' : c;
    // Blanks at either end would be taken off, quotes around it too.
    header.front() = header.back() = 'H';
    write_file(file, "[Default]\nHeader=" + header + "\nShared=s\n");

    const ConversionSettings loaded = load_settings(file);
    EXPECT_EQ(loaded.Header, header.substr(0, calvaro::kMaxProfileValue));
    EXPECT_EQ(loaded.Shared, "s");

    // A value that long set in the program is stored whole and read back cut.
    ConversionSettings s = chosen_settings();
    s.Footer = header;
    save_settings(file, s);
    EXPECT_NE(read_file(file).find("Footer=" + header + "\n"), std::string::npos);
    EXPECT_EQ(load_settings(file).Footer, header.substr(0, calvaro::kMaxProfileValue));
}

// A carriage return that ends no line is part of the value, also on a last
// line without a line feed. Writing another key must not turn it into a line
// end, which would change that value.
TEST(HostileSettings, AStrayCarriageReturnAtTheEndStaysInItsValueWhenAnotherKeyIsWritten)
{
    TempDir dir;
    const auto file = dir.file("calvaro.INI");
    for (const char* other_section : {"Default", "Other"}) {
        write_file(file, "[Default]\nHeader=head\r");
        calvaro::ProfileFile profile(file);
        EXPECT_EQ(profile.read("Default", "Header"), "head\r");
        profile.write(other_section, "Footer", "foot");
        EXPECT_EQ(profile.read("Default", "Header"), "head\r") << other_section;
        EXPECT_EQ(profile.read(other_section, "Footer"), "foot") << other_section;
    }
}

// The temporary file of a save takes a longer name than the settings file's; a
// settings file whose name is as long as the system allows is saved all the same.
TEST(HostileSettings, ASettingsFileWithTheLongestNameIsSaved)
{
    TempDir dir;
    const auto file = dir.file(std::string(251, 'n') + ".INI");
    ASSERT_NO_THROW(save_settings(file, chosen_settings()));
    expect_same(load_settings(file), chosen_settings(), "after the save");
}
