// The window tests' entry: the common controls, and message boxes that never
// wait for a user: a box with no answer queued fails its test.

#include "ui/win32/message_box.hpp"

#include <commctrl.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    calvaro::win32::MessageBoxes::hold_boxes_for_test(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
