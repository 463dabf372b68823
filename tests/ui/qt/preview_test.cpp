// The LCD preview: the dot-matrix display, the record list with its search, the
// display of the picked record following the geometry, and unreadable files.

#include "support/temp_dir.hpp"
#include "ui/lcd_font.hpp"
#include "ui/qt/lcd_display.hpp"
#include "ui/qt/preview.hpp"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QtTest>

#include <algorithm>
#include <filesystem>

using calvaro::RowMode;
using calvaro::test::TempDir;
using calvaro::test::write_file;
using calvaro::ui::LcdDisplay;

namespace {

const std::string kHistory =
    "$info=moonrace,moonracj,\n$bio\n\nMoon Racer (c) 1981 Example Corp.\n$end\n"
    "$info=cafe,\n$bio\nCaf\xC3\xA9 Super Edition Deluxe (c) 1996 Soci\xC3\xA9t\xC3\xA9.\n$end\n"
    "$nes=moonrace,\n$bio\nNES Moon (c) 1986 Someone.\n$end\n"
    "$info=zeta,\n$bio\nZeta Blaster\n$end\n";

std::vector<std::string> shownRows(const PreviewDialog& preview)
{
    return preview.display()->rows();
}

// What keeps a label of the dialog from showing its whole text at the
// dialog's present size, or empty: it must stand inside the dialog, beside no
// other control, be as tall as its text needs at its width, and be as wide
// as its longest word, or else show the whole text in its tooltip.
QString cutOff(const QDialog& dialog, const char* name)
{
    const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    if (label == nullptr)
        return QStringLiteral("no %1").arg(name);
    const QRect at = label->geometry();
    QString fault;
    if (!label->isVisible() || !dialog.rect().contains(at))
        fault = QStringLiteral("%1 at %2,%3 %4x%5 is outside the dialog's %6x%7")
                    .arg(name)
                    .arg(at.x())
                    .arg(at.y())
                    .arg(at.width())
                    .arg(at.height())
                    .arg(dialog.width())
                    .arg(dialog.height());
    else if (label->heightForWidth(at.width()) > at.height())
        fault = QStringLiteral("%1 is %2 high, its text needs %3 at width %4")
                    .arg(name)
                    .arg(at.height())
                    .arg(label->heightForWidth(at.width()))
                    .arg(at.width());
    for (const QWidget* other : dialog.findChildren<QWidget*>())
        if (other != label && other->parentWidget() == &dialog && other->isVisible() &&
            other->geometry().intersects(at))
            fault += QStringLiteral(" %1 overlaps %2").arg(name, other->objectName());
    int widest = 0;
    for (const QString& word : label->text().split(u' '))
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(word));
    if (widest > label->contentsRect().width() && label->toolTip() != label->text())
        fault += QStringLiteral(" %1 cuts a word of %2 pixels at width %3 and has no tooltip")
                     .arg(name)
                     .arg(widest)
                     .arg(label->contentsRect().width());
    return fault;
}

}  // namespace

class PreviewTest : public QObject {
    Q_OBJECT

private slots:
    // The dots of a known glyph, read back from the screen.
    void drawsEachCharacterAsADotMatrix()
    {
        LcdDisplay display;
        display.resize(200, 200);
        display.setRows({"A\x01"});
        display.show();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        const QImage image = display.grab().toImage();
        const char* const a[8] = {".###.", "#...#", "#...#", "#...#", "#####", "#...#", "#...#", "....."};
        for (int row = 0; row < 8; ++row) {
            for (int dot = 0; dot < 5; ++dot) {
                const QColor expected = a[row][dot] == '#' ? LcdDisplay::litColor() : LcdDisplay::unlitColor();
                QCOMPARE(image.pixelColor(display.dotRect(0, 0, row, dot).center()), expected);
                // A byte without a glyph is a filled cell.
                QCOMPARE(image.pixelColor(display.dotRect(0, 1, row, dot).center()), LcdDisplay::litColor());
            }
        }
        QCOMPARE(
            image.pixelColor(display.dotRect(0, 0, 0, 0).center() - QPoint(0, display.dotRect(0, 0, 0, 0).height())),
            LcdDisplay::panelColor());
        // The font has a glyph for printable ASCII only.
        QVERIFY(calvaro::ui::lcd_glyph(' ').has_value());
        QVERIFY(calvaro::ui::lcd_glyph('~').has_value());
        QVERIFY(!calvaro::ui::lcd_glyph(0x7F).has_value());
        QVERIFY(!calvaro::ui::lcd_glyph(0xE9).has_value());
    }

    void theDisplayScalesWithTheWidget()
    {
        LcdDisplay display;
        display.setRows({"ABCD", "EFGH"});
        display.resize(200, 100);
        const int small = display.dotRect(0, 0, 0, 0).width();
        display.resize(800, 400);
        QVERIFY(display.dotRect(0, 0, 0, 0).width() >= 3 * small);
        QVERIFY(display.dotRect(1, 3, 7, 4).right() < 800);
    }

    // An archive shows the records of the history inside.
    void anArchiveShowsTheHistoryInside()
    {
        PreviewDialog preview;
        preview.loadHistory(CALVARO_TEST_ARCHIVES "/history.7z");
        QCOMPARE(preview.statusText(), QStringLiteral("3 records"));
        PreviewDialog plain;
        plain.loadHistory(CALVARO_EXAMPLES "/modern/history.xml");
        QCOMPARE(shownRows(preview), shownRows(plain));
    }

    void listsRecordsAndFollowsTheGeometry()
    {
        TempDir dir;
        write_file(dir.file("history.dat"), kHistory);
        PreviewDialog preview;
        preview.setGeometry(RowMode::Two, 16, false);
        preview.loadHistory(dir.file("history.dat"));
        QCOMPARE(preview.listedCount(), 3);  // the software list's biography is passed over
        QCOMPARE(preview.statusText(), QStringLiteral("3 records"));
        QCOMPARE(shownRows(preview), (std::vector<std::string>{"Moon Racer      ", "(c) 1981 Example"}));
        QVERIFY(preview.cutText().contains("copyright"));

        preview.setGeometry(RowMode::Four, 16, true);
        QCOMPARE(shownRows(preview), (std::vector<std::string>{"   Moon Racer   ", "                ",
                                                               "    (c) 1981    ", "  Example Corp  "}));
        QCOMPARE(preview.cutText(), QString());

        preview.pickListed(1);
        preview.setGeometry(RowMode::One, 20, false);
        QCOMPARE(shownRows(preview), (std::vector<std::string>{"Caf\xE9 Supe (c) 1996 S"}));
        QVERIFY(preview.cutText().contains("title and the copyright"));

        // A geometry a run refuses is shown as the run says it.
        preview.setGeometry(std::nullopt, 20, false);
        QVERIFY(shownRows(preview).empty());
        preview.setGeometry(RowMode::One, 1, false);
        QVERIFY(shownRows(preview).empty());
    }

    void theSearchFiltersByNameOrTitle()
    {
        TempDir dir;
        write_file(dir.file("history.dat"), kHistory);
        PreviewDialog preview;
        preview.loadHistory(dir.file("history.dat"));
        auto* search = preview.findChild<QLineEdit*>("searchEdit");
        QVERIFY(search);
        QTest::keyClicks(search, "moonracj");  // a name that is not the first
        QCOMPARE(preview.listedCount(), 1);
        search->clear();
        QTest::keyClicks(search, "BLASTER");  // a title, in any letter case
        QCOMPARE(preview.listedCount(), 1);
        QCOMPARE(shownRows(preview)[0].substr(0, 12), "Zeta Blaster");
        QTest::keyClicks(search, "x");
        QCOMPARE(preview.listedCount(), 0);
        search->clear();
        QCOMPARE(preview.listedCount(), 3);
    }

    void aFileThatCannotBeReadShowsTheRunsMessage()
    {
        TempDir dir;
        write_file(dir.file("history.xml"), "<history>\n<entry><text>x</tex></entry>\n");
        PreviewDialog preview;
        preview.loadHistory(dir.file("history.xml"));
        QCOMPARE(preview.listedCount(), 0);
        QCOMPARE(preview.statusText(),
                 QString::fromStdString("Cannot read the history file \"" + dir.file("history.xml") +
                                        "\": line 2, column 17: mismatched tag."));
        preview.loadHistory(dir.file("missing.dat"));
        QCOMPARE(preview.statusText(), QStringLiteral("The history.dat file does not exist!"));
    }

    // A damaged archive's message and the notes read whole at the dialog's
    // smallest size, narrow, at its default size and maximized.
    void theMessagesAndNotesShowWholeAtAnySize()
    {
        TempDir dir;
        const auto folder = dir.path() / "Downloads_from_the_arcade_site_kept_for_the_cabinet_in_the_hall";
        std::filesystem::create_directories(folder);
        const std::string cut = (folder / "cut.zip").string();
        std::filesystem::copy_file(CALVARO_TEST_ARCHIVES "/truncated.zip", cut);
        PreviewDialog preview;
        preview.setGeometry(RowMode::Two, 16, false);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        preview.loadHistory(cut);
        QVERIFY2(preview.statusText().size() > 80, qPrintable(preview.statusText()));
        const auto check = [&preview](const char* size) {
            QCoreApplication::processEvents();
            for (const char* name : {"statusLabel", "cutLabel", "noteLabel"}) {
                const QString fault = cutOff(preview, name);
                QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(size, fault)));
            }
        };
        const QSize normal = preview.size();
        check("default");
        preview.resize(preview.minimumSize());
        check("smallest");
        // The path is wider than the smallest dialog: shortened, and whole in the tooltip.
        const auto* status = preview.findChild<QLabel*>("statusLabel");
        QVERIFY(status->text().contains(QChar(0x2026)));
        QCOMPARE(status->toolTip(), preview.statusText());
        QCOMPARE(status->text().section(u' ', -4), preview.statusText().section(u' ', -4));  // the reason
        preview.resize(preview.minimumWidth(), normal.height());
        check("narrow");
        preview.showMaximized();
        QTRY_VERIFY(preview.isMaximized());
        check("maximized");

        // A cut text's note, as long as notes get, at the smallest size.
        write_file(dir.file("history.dat"), kHistory);
        preview.showNormal();
        preview.loadHistory(dir.file("history.dat"));
        preview.pickListed(1);
        preview.setGeometry(RowMode::Two, 4, false);
        QVERIFY(preview.cutText().contains("title and the copyright"));
        preview.resize(preview.minimumSize());
        check("smallest, long note");
        preview.resize(preview.minimumWidth(), normal.height());
        check("narrow, long note");
    }

    // The status names the file as soon as the dialog shows, painted before
    // the read starts; the list grows with the dialog.
    void showsTheFileItReadsAndListsManyRows()
    {
        TempDir dir;
        std::string many;
        for (int i = 0; i < 40; ++i)
            many += "$info=game" + std::to_string(i) + ",\n$bio\nGame " + std::to_string(i) + " (c) 1990 X.\n$end\n";
        write_file(dir.file("history.dat"), many);
        PreviewDialog preview;
        auto* status = preview.findChild<QLabel*>("statusLabel");
        QStringList painted;
        struct PaintWatch : QObject {
            QLabel* label;
            QStringList* painted;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    *painted << label->text();
                return false;
            }
        } watch;
        watch.label = status;
        watch.painted = &painted;
        status->installEventFilter(&watch);
        // As the main window does: shown, and read at once.
        preview.show();
        preview.loadHistory(dir.file("history.dat"));
        QVERIFY2(painted.contains(QStringLiteral("Reading history.dat\u2026")), qPrintable(painted.join(" | ")));
        QCOMPARE(preview.statusText(), QStringLiteral("40 records"));

        auto* list = preview.findChild<QListView*>("recordList");
        const auto rowsShown = [list] { return list->viewport()->height() / list->sizeHintForRow(0); };
        QVERIFY2(rowsShown() > 7, qPrintable(QString::number(rowsShown())));
        const int atDefault = rowsShown();
        preview.showMaximized();
        QTRY_VERIFY(preview.isMaximized());
        QCoreApplication::processEvents();
        QVERIFY2(rowsShown() > atDefault + 5, qPrintable(QString::number(rowsShown())));
    }

    void downInTheSearchFieldMovesIntoTheList()
    {
        TempDir dir;
        write_file(dir.file("history.dat"), kHistory);
        PreviewDialog preview;
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        preview.loadHistory(dir.file("history.dat"));
        auto* search = preview.findChild<QLineEdit*>("searchEdit");
        auto* list = preview.findChild<QListView*>("recordList");
        QVERIFY(search && list);
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_PageDown}) {
            search->setFocus();
            QTest::keyClick(search, key);
            QCOMPARE(QApplication::focusWidget(), list);
        }
        // The list shows every name of a record.
        QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("MOONRACE,MOONRACJ   Moon Racer"));
    }

    void closesWithEscape()
    {
        PreviewDialog preview;
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QTest::keyClick(&preview, Qt::Key_Escape);
        QVERIFY(!preview.isVisible());
    }
};

QTEST_MAIN(PreviewTest)
#include "preview_test.moc"
