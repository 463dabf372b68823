// The user's own titles in the Qt window: the games row with its Browse
// menu, and edits made in the preview.

#include "window_fixture.hpp"

#include "settings/settings_store.hpp"
#include "ui/browse.hpp"
#include "ui/qt/lcd_display.hpp"
#include "ui/qt/preview.hpp"

#include <QAbstractItemView>
#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <filesystem>

using calvaro::test::WindowFixture;

namespace {

QAction* menuAction(const WindowFixture& f, calvaro::ui::GamesChoice choice)
{
    const QList<QAction*> actions = f.control<QPushButton>("browseGamesButton")->menu()->actions();
    for (std::size_t i = 0; i < calvaro::ui::kGamesMenu.size(); ++i)
        if (calvaro::ui::kGamesMenu[i].choice == choice)
            return actions.value(static_cast<qsizetype>(i));
    return nullptr;
}

// The control that Tab moves to from widget.
QWidget* nextTabStop(QWidget* widget)
{
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

// The preview opened from the window on a history of two games, the first
// picked; null when it did not open.
PreviewDialog* previewOfTwoGames(WindowFixture& f)
{
    const std::string history = f.dir_.file("history.dat");
    calvaro::test::write_file(history, "$info=sf2ce,\n$bio\nStreet Fighter II': Champion Edition (c) 1992 Capcom\n"
                                       "$info=pacman,\n$bio\nPac-Man (c) 1980 Namco\n");
    f.setPath("historyPathEdit", history);
    QTest::mouseClick(f.control<QPushButton>("previewButton"), Qt::LeftButton);
    PreviewDialog* preview = f.window_->previewDialog();
    if (preview != nullptr)
        preview->pickListed(0);
    return preview;
}

}  // namespace

class OwnTitlesTest : public QObject {
    Q_OBJECT

private slots:
    // The row stands between the list path and the display texts, and the tab
    // order follows it.
    void theGamesRowStandsBelowTheListPath()
    {
        WindowFixture f;
        auto* label = f.control<QLabel>("gamesPathLabel");
        auto* field = f.control<QLineEdit>("gamesPathEdit");
        auto* browse = f.control<QPushButton>("browseGamesButton");
        QCOMPARE(label->text(), QStringLiteral("Only the games in:"));
        QVERIFY(field->isReadOnly());
        QCOMPARE(field->text(), QString());
        QCOMPARE(field->placeholderText(), QStringLiteral("Every game"));
        QVERIFY(field->y() > f.control<QLineEdit>("listPathEdit")->y());
        QVERIFY(field->geometry().bottom() < f.control<QLabel>("headerLabel")->y());
        QCOMPARE(nextTabStop(f.control<QPushButton>("browseListButton")), static_cast<QWidget*>(field));
        QCOMPARE(nextTabStop(field), static_cast<QWidget*>(browse));
        QCOMPARE(nextTabStop(browse), static_cast<QWidget*>(f.control<QLineEdit>("headerEdit")));

        QStringList items;
        for (QAction* action : browse->menu()->actions())
            items.append(action->text());
        QCOMPARE(items, (QStringList{"A folder of games...", "A text file of names...", "Every game"}));
    }

    // A folder picked in the folder dialog goes into the field and is saved
    // under GamesPath; "Every game" empties the field.
    void browsingForAGamesFolderAndBack()
    {
        WindowFixture f;
        const std::filesystem::path roms = f.dir_.path() / "roms";
        std::filesystem::create_directory(roms);
        QString opened;
        calvaro::test::whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) {
                modal->close();
                return;
            }
            opened = dialog->objectName();
            QVERIFY(dialog->fileMode() == QFileDialog::Directory);
            dialog->setDirectory(QString::fromStdString(roms.string()));
            static_cast<QDialog*>(dialog)->accept();
        });
        menuAction(f, calvaro::ui::GamesChoice::Folder)->trigger();
        QCOMPARE(opened, QStringLiteral("gamesFolderDialog"));
        QCOMPARE(f.window_->fieldSettings().GamesPath, roms.string());
        QVERIFY(f.window_->saveBeforeClose());
        QCOMPARE(calvaro::load_settings(f.settingsFile_).GamesPath, roms.string());

        menuAction(f, calvaro::ui::GamesChoice::EveryGame)->trigger();
        QCOMPARE(f.control<QLineEdit>("gamesPathEdit")->text(), QString());
        QCOMPARE(f.window_->fieldSettings().GamesPath, std::string());
    }

    // A text file of names is picked in the shared file dialog, which shows
    // text files first, and offers the history's Browse no name of it.
    void browsingForAGamesFile()
    {
        WindowFixture f;
        const std::string names = f.dir_.file("mine.txt");
        calvaro::test::write_file(names, "pacman\n");
        f.setPath("gamesPathEdit", f.dir_.file("old.txt"));  // the dialog opens beside it
        QStringList filters;
        calvaro::test::whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) {
                modal->close();
                return;
            }
            filters = dialog->nameFilters();
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QStringLiteral("mine.txt"));
            static_cast<QDialog*>(dialog)->accept();
        });
        menuAction(f, calvaro::ui::GamesChoice::TextFile)->trigger();
        QCOMPARE(filters, (QStringList{"Text files (*.txt)", "All files (*)"}));
        QCOMPARE(f.window_->fieldSettings().GamesPath, names);
    }

    // An edit made in the preview is written at once, the display and the
    // list show it, Forget takes it back, and the next START uses what is kept.
    void anEditInThePreview()
    {
        WindowFixture f;
        f.setPath("listPathEdit", f.dir_.file("list.lcd"));
        PreviewDialog* preview = previewOfTwoGames(f);
        QVERIFY(preview != nullptr);
        auto* title = preview->findChild<QLineEdit*>("titleEdit");
        auto* keep = preview->findChild<QPushButton*>("titleKeepButton");
        auto* forget = preview->findChild<QPushButton*>("titleForgetButton");
        QVERIFY(title != nullptr && keep != nullptr && forget != nullptr);
        QCOMPARE(title->text(), QStringLiteral("Street Fighter II': Champion Edition"));
        QVERIFY(!forget->isEnabled());  // nothing to forget yet
        QCOMPARE(preview->display()->rows()[0], std::string("Street Fighter II': "));

        title->selectAll();
        QTest::keyClicks(title, "SF2 Champion Edition");
        QTest::mouseClick(keep, Qt::LeftButton);
        const std::filesystem::path edits = f.dir_.path() / "calvaro-edits.txt";
        QVERIFY(calvaro::test::read_file(edits).find("Street Fighter II': Champion Edition\tSF2 Champion Edition\n") !=
                std::string::npos);
        QCOMPARE(preview->display()->rows()[0], std::string("SF2 Champion Edition"));
        QVERIFY(forget->isEnabled());
        auto* list = preview->findChild<QAbstractItemView*>("recordList");
        QCOMPARE(list->model()->index(0, 0).data().toString(),
                 QStringLiteral("SF2CE   SF2 Champion Edition   (edited)"));
        QCOMPARE(preview->statusText(), QStringLiteral("2 records. Edits: 1 used, 0 not used."));

        // The copyright of the other record, kept with Enter.
        preview->pickListed(1);
        auto* copyright = preview->findChild<QLineEdit*>("copyrightEdit");
        copyright->selectAll();
        QTest::keyClicks(copyright, "Namco 1980");
        QTest::keyClick(copyright, Qt::Key_Return);
        QVERIFY(preview->isVisible());
        QCOMPARE(preview->display()->rows()[1], std::string("Namco 1980          "));

        f.clickStart();
        const std::string written = calvaro::test::read_file(f.dir_.file("list.lcd"));
        QVERIFY2(written.find("SF2CE,SF2 Champion Edition") != std::string::npos, written.c_str());
        QVERIFY2(written.find("Namco 1980") != std::string::npos, written.c_str());

        preview->pickListed(0);
        QTest::mouseClick(forget, Qt::LeftButton);
        QCOMPARE(title->text(), QStringLiteral("Street Fighter II': Champion Edition"));
        QVERIFY(calvaro::test::read_file(edits).find("SF2 Champion Edition") == std::string::npos);
        QCOMPARE(preview->display()->rows()[0], std::string("Street Fighter II': "));
    }

    // What the user types in an edit row stays while the display is drawn
    // again for the same record (a new size, the other text kept); picking
    // another record shows that record's texts.
    void typingStaysWhileTheSameRecordIsDrawnAgain()
    {
        WindowFixture f;
        PreviewDialog* preview = previewOfTwoGames(f);
        QVERIFY(preview != nullptr);
        auto* title = preview->findChild<QLineEdit*>("titleEdit");
        auto* copyright = preview->findChild<QLineEdit*>("copyrightEdit");
        QVERIFY(title != nullptr && copyright != nullptr);

        title->selectAll();
        QTest::keyClicks(title, "SF2 CE");  // not kept yet
        preview->setGeometry(calvaro::RowMode::Four, 16, true);
        QCOMPARE(title->text(), QStringLiteral("SF2 CE"));
        copyright->selectAll();
        QTest::keyClicks(copyright, "Capcom 1992");
        QTest::mouseClick(preview->findChild<QPushButton*>("copyrightKeepButton"), Qt::LeftButton);
        QCOMPARE(copyright->text(), QStringLiteral("Capcom 1992"));
        QCOMPARE(title->text(), QStringLiteral("SF2 CE"));

        preview->pickListed(1);
        QCOMPARE(title->text(), QStringLiteral("Pac-Man"));
        preview->pickListed(0);
        QCOMPARE(title->text(), QStringLiteral("Street Fighter II': Champion Edition"));
        QCOMPARE(copyright->text(), QStringLiteral("Capcom 1992"));
    }

    // An answer of the prompt, stored by START, shows at once in an open preview.
    void aPromptAnswerShowsInTheOpenPreview()
    {
        WindowFixture f(std::string("[Default]\nPrompt=1\n"));
        const std::string history = f.dir_.file("history.dat");
        calvaro::test::write_file(history,
                                  "$info=sf2ce,\n$bio\nStreet Fighter II': Champion Edition (c) 1992 Capcom\n");
        f.setPath("historyPathEdit", history);
        f.setPath("listPathEdit", f.dir_.file("list.lcd"));
        QTest::mouseClick(f.control<QPushButton>("previewButton"), Qt::LeftButton);
        PreviewDialog* preview = f.window_->previewDialog();
        QCOMPARE(preview->statusText(), QStringLiteral("1 record"));
        calvaro::test::whenModalOpens([](QWidget* prompt) {
            prompt->findChild<QLineEdit*>("longTextEdit")->setText(QStringLiteral("SF2 Champion Ed."));
            QTest::mouseClick(prompt->findChild<QPushButton*>("okButton"), Qt::LeftButton);
        });
        f.clickStart();
        QCOMPARE(preview->findChild<QLineEdit*>("titleEdit")->text(), QStringLiteral("SF2 Champion Ed."));
        QCOMPARE(preview->display()->rows()[0], std::string("SF2 Champion Ed.    "));
        QCOMPARE(preview->statusText(), QStringLiteral("1 record. Edits: 1 used, 0 not used."));
        auto* list = preview->findChild<QAbstractItemView*>("recordList");
        QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("SF2CE   SF2 Champion Ed.   (edited)"));
    }
};

CALVARO_WINDOW_TEST_MAIN(OwnTitlesTest)
#include "own_titles_test.moc"
