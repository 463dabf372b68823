/*
 * Converts byte texts to Qt strings and back, one byte per UTF-16 unit, through windows_1252_char
 * and windows_1252_byte; surrogates, which no byte can hold, become "?".
 */
#include "text_codec.hpp"

#include "conversion/history/windows_1252.hpp"

namespace calvaro::ui {

namespace {

constexpr char kUnmappable = '?';

}  // namespace

QString toQString(const std::string& bytes)
{
    // Sized once to the byte count: each byte fills exactly one slot, so the loop writes every one
    // of them.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (unsigned char byte : bytes)
        *out++ = QChar(static_cast<char16_t>(windows_1252_char(byte)));
    return text;
}

std::string toBytes(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    const QChar* in = text.constData();
    const QChar* end = in + text.size();
    while (in != end) {
        const QChar ch = *in++;
        if (ch.isHighSurrogate() && in != end && in->isLowSurrogate()) {
            ++in;  // one character outside the plane: one "?"
            bytes.push_back(kUnmappable);
            continue;
        }
        // A lone surrogate, with no partner, also becomes one "?".
        bytes.push_back(ch.isSurrogate() ? kUnmappable : windows_1252_byte(ch.unicode()));
    }
    return bytes;
}

}  // namespace calvaro::ui
