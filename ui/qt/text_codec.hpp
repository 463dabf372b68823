#pragma once
// The one place where the program's byte texts meet Qt's strings. Bytes are shown
// as Windows-1252 characters; the five bytes that code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) show as the control characters of the same number, so
// every byte survives the trip to the screen and back.

#include <QString>

#include <string>

namespace calvaro::ui {

// Every byte becomes exactly one character.
QString toQString(const std::string& bytes);

// Every character becomes one byte; a character Windows-1252 cannot hold (and any
// character outside the Basic Multilingual Plane) becomes "?".
std::string toBytes(const QString& text);

}  // namespace calvaro::ui
