#include "ui/fields.hpp"

#include <gtest/gtest.h>

using namespace calvaro;
using namespace calvaro::ui;

TEST(Fields, SettingsAndFieldsMapBothWays)
{
    ConversionSettings settings;
    settings.HistPath = "/h/history.dat";
    settings.LCDPath = "/h/list.lcd";
    settings.Header = "Caf\xE9";
    settings.Footer = "foot";
    settings.DefPre = "pre";
    settings.DefPost = "post";
    settings.Shared = "|";
    settings.LCDLength = 33;
    settings.RowMode = RowMode::Four;
    settings.Center = true;
    settings.Prompt = true;
    const FieldValues fields = fields_from_settings(settings);
    EXPECT_EQ(fields.text(TextField::Header), "Caf\xE9");
    EXPECT_EQ(fields.text(TextField::Shared), "|");
    EXPECT_EQ(fields.columns, "33");
    EXPECT_EQ(fields.row_index, 2);
    const ConversionSettings back = settings_from_fields(fields);
    for (const TextField field : kTextFields)
        EXPECT_EQ(back.text(field), settings.text(field));
    EXPECT_EQ(back.LCDLength, 33);
    EXPECT_EQ(back.RowMode, RowMode::Four);
    EXPECT_TRUE(back.Center);
    EXPECT_TRUE(back.Prompt);
}

TEST(Fields, RowListItems)
{
    const std::pair<std::optional<RowMode>, int> items[] = {
        {RowMode::One, 0}, {RowMode::Two, 1}, {RowMode::Four, 2}, {std::nullopt, -1}};
    for (const auto& [mode, index] : items) {
        EXPECT_EQ(row_index_of(mode), index);
        EXPECT_EQ(row_mode_at(index), mode);
    }
    EXPECT_EQ(row_mode_at(3), std::nullopt);
    EXPECT_EQ(std::string(kRowItems[2]), "4");
}

TEST(Fields, TheColumnFieldsNumber)
{
    struct Case {
        const char* text;
        int number;            // what a run and a save read
        const char* on_leave;  // the text after the focus leaves, or null when it stays
        const char* up;        // after one step up
    };
    const Case cases[] = {
        {"20", 20, nullptr, "21"},   {"0", 0, "1", "1"},  // read as typed; shown as 1 once left
        {"95", 95, "80", "80"},      {"80", 80, nullptr, "80"},
        {"-3", -3, "1", "1"},        {"7.5", 1, nullptr, "2"},  // no number: reads as 1, stays as typed
        {"", 1, nullptr, "2"},       {" +12", 12, nullptr, "13"},
        {"0x1A", 26, nullptr, "27"}, {"$FF", 255, "80", "80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(column_number(c.text), c.number) << c.text;
        const auto left = column_text_on_leave(c.text);
        EXPECT_EQ(left.has_value(), c.on_leave != nullptr) << c.text;
        EXPECT_EQ(left.value_or("stays"), c.on_leave ? c.on_leave : "stays") << c.text;
        EXPECT_EQ(stepped_column_text(c.text, 1), c.up) << c.text;
    }
    EXPECT_EQ(stepped_column_text("1", -1), "1");
    EXPECT_EQ(column_text(200), "80");
    EXPECT_EQ(settings_from_fields(FieldValues{{}, "95", 1, false, false, {}}).LCDLength, 95);
}

// START runs only with a text that is a whole number; the last such text is
// what the field stands for while it holds another.
TEST(Fields, TheColumnFieldsLastNumber)
{
    for (const char* text : {"20", "0", "-5", "200", " +12", "0x14", "$FF"})
        EXPECT_TRUE(column_text_is_number(text)) << text;
    for (const char* text : {"", "3-4", "+-", "7.5", "12 ", " "})
        EXPECT_FALSE(column_text_is_number(text)) << text;

    LastColumns last;
    EXPECT_EQ(last.number_for(""), 20);  // a first start's number
    last.note("24");
    last.note("");
    last.note("3-4");
    EXPECT_EQ(last.number_for(""), 24);
    EXPECT_EQ(last.number_for("+-"), 24);
    EXPECT_EQ(last.number_for("30"), 30);
    last.note("0");  // a number, though out of the range
    EXPECT_EQ(last.number_for("7.5"), 0);
}

TEST(Fields, TypedCharactersTheColumnFieldTakes)
{
    for (const char32_t c : {U'0', U'9', U'+', U'-', U',', U'\b', U'\x7F'})
        EXPECT_TRUE(column_accepts_typed(c, U",")) << static_cast<unsigned>(c);
    for (const char32_t c : {U'a', U'.', U' ', U'x', U'\u00E9'})
        EXPECT_FALSE(column_accepts_typed(c, U",")) << static_cast<unsigned>(c);
    EXPECT_TRUE(column_accepts_typed(U'.', U"."));
    EXPECT_TRUE(column_accepts_typed(U'\u066B', U"\u066B"));  // a separator outside ASCII
}
