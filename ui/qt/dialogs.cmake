# The dialogs, the message boxes, the text codec and the pictures of the window
# program, relative to ui/.
set(CALVARO_DIALOG_SOURCES
  text_codec.hpp
  text_codec.cpp
  message_box.hpp
  message_box.cpp
  dialog_look.hpp
  dialog_look.cpp
  prompt.ui
  prompt.hpp
  prompt.cpp
  info.ui
  info.hpp
  info.cpp
  preview.ui
  preview.hpp
  preview.cpp
  lcd_display.hpp
  lcd_display.cpp
  ../lcd_font.hpp
  ../lcd_font.cpp
  calvaro.qrc
)
