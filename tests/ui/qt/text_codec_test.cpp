// The byte <-> character mapping at the window's edge.

#include "ui/qt/text_codec.hpp"

#include <QtTest>

#include <string>

using calvaro::ui::toBytes;
using calvaro::ui::toQString;

class TextCodecTest : public QObject {
    Q_OBJECT

private slots:
    // Each of the 256 byte values must become exactly one QChar and come back as the same byte, so
    // the mapping is one-to-one with no byte dropped or widened.
    void everyByteComesBackUnchanged()
    {
        std::string bytes;
        for (int b = 0; b < 256; ++b)
            bytes.push_back(static_cast<char>(b));
        const QString text = toQString(bytes);
        QCOMPARE(text.size(), qsizetype(256));
        QCOMPARE(toBytes(text), bytes);
    }

    // Rows pair a byte with its expected code point: ASCII edges, the 0x80–0x9F bytes that move
    // elsewhere, the bytes 81, 8D, 8F, 90 and 9D that keep their own value, and A0–FF unchanged.
    void bytesShowAsWindows1252_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("character");
        QTest::newRow("nul") << 0x00 << 0x0000;
        QTest::newRow("letter") << 0x41 << 0x0041;
        QTest::newRow("delete") << 0x7F << 0x007F;
        QTest::newRow("euro") << 0x80 << 0x20AC;
        QTest::newRow("undefined 81") << 0x81 << 0x0081;
        QTest::newRow("ellipsis") << 0x85 << 0x2026;
        QTest::newRow("undefined 8D") << 0x8D << 0x008D;
        QTest::newRow("Z caron") << 0x8E << 0x017D;
        QTest::newRow("undefined 8F") << 0x8F << 0x008F;
        QTest::newRow("undefined 90") << 0x90 << 0x0090;
        QTest::newRow("trade mark") << 0x99 << 0x2122;
        QTest::newRow("undefined 9D") << 0x9D << 0x009D;
        QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
        QTest::newRow("no-break space") << 0xA0 << 0x00A0;
        QTest::newRow("copyright sign") << 0xA9 << 0x00A9;
        QTest::newRow("y diaeresis") << 0xFF << 0x00FF;
    }

    // Each row is checked both ways, byte to character and back.
    void bytesShowAsWindows1252()
    {
        QFETCH(int, byte);
        QFETCH(int, character);
        const QString text = toQString(std::string(1, static_cast<char>(byte)));
        QCOMPARE(text, QString(QChar(character)));
        QCOMPARE(toBytes(text), std::string(1, static_cast<char>(byte)));
    }

    void charactersTheCodePageCannotHoldBecomeQuestionMarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CJK") << QString(QChar(0x4E2D)) << QByteArray("?");
        QTest::newRow("in a text") << (QString('a') + QChar(0x4E2D) + QChar('b')) << QByteArray("a?b");
        // Byte 0x80 already stands for the euro sign, so U+0080 has no byte of its own and must
        // become '?'.
        QTest::newRow("C1 control not ours") << QString(QChar(0x0080)) << QByteArray("?");
        QTest::newRow("Latin Extended-A") << QString(QChar(0x0100)) << QByteArray("?");
        // U+1F600 takes two UTF-16 units yet yields one '?', giving three bytes "x?y".
        QTest::newRow("outside the plane") << QString::fromUcs4(U"x\U0001F600y") << QByteArray("x?y");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    }

    void charactersTheCodePageCannotHoldBecomeQuestionMarks()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toBytes(text), bytes.toStdString());
    }
};

QTEST_MAIN(TextCodecTest)
#include "text_codec_test.moc"
