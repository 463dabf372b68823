// The texts at the window's edge: display texts through Windows-1252 as the
// engine's table has it, paths through the ANSI code page without a stand-in.

#include "ui/win32/text.hpp"

#include <gtest/gtest.h>

using namespace calvaro::win32;

TEST(Win32Text, DisplayTextsAreWindows1252)
{
    EXPECT_EQ(display_text("Caf\xE9 \x80"), L"Caf\u00E9 \u20AC");
    EXPECT_EQ(display_text("\x81\x8D"), L"\u0081\u008D");  // undefined bytes survive the trip
    EXPECT_EQ(display_bytes(L"Caf\u00E9 \u20AC \u0081"), "Caf\xE9 \x80 \x81");
    // Windows' own conversion maps "ő" to "o"; the program writes "?".
    EXPECT_EQ(display_bytes(L"Erd\u0151s"), "Erd?s");
    EXPECT_EQ(display_bytes(L"\U0001F600!"), "?!");  // one character outside the plane
    EXPECT_EQ(display_bytes(L"\xD800x"), "?x");      // a lone surrogate
}

TEST(Win32Text, APathTheAnsiCodePageCannotHoldIsRefused)
{
    EXPECT_EQ(path_bytes(L"C:\\Games\\history.dat").value_or("none"), "C:\\Games\\history.dat");
    EXPECT_EQ(path_text("C:\\Games\\history.dat"), L"C:\\Games\\history.dat");
    // The dotless i would quietly become "i": another file.
    EXPECT_FALSE(path_bytes(L"C:\\Games\\\u0131.dat").has_value());
    EXPECT_FALSE(path_bytes(L"C:\\\u4E2D.dat").has_value());
    EXPECT_EQ(utf8(L"\u0131"), "\xC4\xB1");
    EXPECT_EQ(from_utf8("\xC4\xB1"), L"\u0131");
}
