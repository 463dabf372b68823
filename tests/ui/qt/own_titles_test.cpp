// The user's own titles in the Qt window: the games row with its Browse
// menu, and edits made in the preview.

#include "window_fixture.hpp"

#include "settings/settings_store.hpp"
#include "ui/browse.hpp"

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
        QCOMPARE(filters, (QStringList{"Text files (*.txt)", "All Files (*)"}));
        QCOMPARE(f.window_->fieldSettings().GamesPath, names);
    }
};

CALVARO_WINDOW_TEST_MAIN(OwnTitlesTest)
#include "own_titles_test.moc"
