# Qt Test programs for the dialogs, the message boxes and the text codec,
# relative to tests/ui/; each is one test executable.
set(CALVARO_DIALOG_TEST_SOURCES
  test_text_codec.cpp
  test_message_boxes.cpp
  test_dialogs.cpp
  test_preview.cpp
)
