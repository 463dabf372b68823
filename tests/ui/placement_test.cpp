// Where the preview opens when the main window leaves it no room beside it:
// over the main window, but never over the fields it follows.

#include "ui/placement.hpp"

#include <gtest/gtest.h>

using namespace calvaro::ui;

namespace {

bool overlap(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

TEST(PreviewPlacement, ClearOfTheFieldsItFollows)
{
    const Size preview{550, 480}, smallest{300, 400};
    // A main window that leaves no room beside it, above it or below it.
    const Rect screen{0, 0, 1000, 700};
    const Rect main{150, 40, 700, 640};
    struct Case {
        const char* name;
        Rect screen;
        Rect main;
        Rect fields;
        Rect frame;
        Size preview;
        Size smallest;
    };
    const Case cases[] = {
        {"above the main window, where it has room",
         {0, 0, 1280, 1024},
         {300, 560, 700, 400},
         {700, 700, 200, 80},
         {300, 72, 550, 480},
         preview,
         smallest},
        {"below the fields", screen, main, {500, 100, 200, 80}, {150, 188, 550, 480}, preview, smallest},
        {"above the fields", screen, main, {500, 560, 200, 80}, {150, 72, 550, 480}, preview, smallest},
        {"no whole place: shorter, below the fields",
         screen,
         main,
         {500, 250, 200, 40},
         {150, 298, 550, 402},
         preview,
         smallest},
        {"to the right of fields on the left",
         screen,
         main,
         {150, 250, 200, 200},
         {358, 40, 550, 480},
         preview,
         smallest},
        {"neither below nor above: narrower, to their left",
         screen,
         main,
         {500, 250, 200, 200},
         {0, 40, 492, 480},
         preview,
         smallest},
        {"not even the smallest size: the largest place",
         {0, 0, 800, 600},
         {0, 0, 800, 600},
         {300, 200, 200, 200},
         {508, 0, 292, 480},
         preview,
         smallest},
        // The main window at 150% on a 1024 x 768 screen: the preview above the
        // fields, over the introduction and the paths.
        {"150% DPI",
         {0, 0, 1024, 738},
         {182, 60, 660, 640},
         {490, 360, 290, 130},
         {182, 0, 660, 352},
         {660, 560},
         {450, 340}},
    };
    for (const Case& c : cases) {
        const Rect frame = preview_frame(c.main, c.fields, c.preview, c.smallest, c.screen);
        EXPECT_EQ(frame.x, c.frame.x) << c.name;
        EXPECT_EQ(frame.y, c.frame.y) << c.name;
        EXPECT_EQ(frame.width, c.frame.width) << c.name;
        EXPECT_EQ(frame.height, c.frame.height) << c.name;
        EXPECT_FALSE(overlap(frame, c.fields)) << c.name;
        EXPECT_GE(frame.x, c.screen.x) << c.name;
        EXPECT_GE(frame.y, c.screen.y) << c.name;
        EXPECT_LE(frame.x + frame.width, c.screen.x + c.screen.width) << c.name;
        EXPECT_LE(frame.y + frame.height, c.screen.y + c.screen.height) << c.name;
    }
}
