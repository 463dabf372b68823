#pragma once
// The list file's example, and a history that stops a run, for the window
// tests of both toolkits.

#include <string>

namespace calvaro::test {

// The history file of the list file's example: one game with two names.
inline const std::string kOneGameHistory = "$info=moonrace,moonracj,\n$bio\nMoon Racer (c) 1981 Example Corp.\n$end\n";
// The list file that it gives with the first start's settings and 24 columns.
inline const std::string kOneGameList = "\\c,\r\n"
                                        "MOONRACE,Moon Racer,MOONRACJ,Moon Racer\r\n"
                                        "\\r\\n(c) 1981 Example Corp\r\n"
                                        "default,*\r\n"
                                        "*\\r\\nNo info available\r\n";

// A history.xml whose first entry is whole and whose second is damaged: a run
// gives one entry, then stops with an error.
inline const std::string kDamagedHistoryXml =
    "<history>\n<entry><systems><system name=\"moonrace\"/></systems><text>\nMoon Racer (c) 1981 X.\n</text>"
    "</entry>\n<entry><text>x</tex></entry>\n</history>\n";

}  // namespace calvaro::test
