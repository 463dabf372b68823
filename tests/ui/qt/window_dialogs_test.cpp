// The Browse buttons with their shared file dialog, and the About button.

#include "window_fixture.hpp"

#include "ui/qt/info.hpp"
#include "ui/qt/lcd_display.hpp"
#include "ui/qt/message_box.hpp"
#include "ui/qt/preview.hpp"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <filesystem>

using calvaro::test::WindowFixture;
using calvaro::ui::MessageBoxes;

namespace {

// The history file's filter: both forms, and the archives they come in.
const QStringList kHistoryPatterns{"*.dat", "*.xml", "*.zip", "*.7z", "*.gz"};

// What the file dialog showed when it opened.
struct Opened {
    QFileDialog* dialog = nullptr;
    QString folder;
    QString fileName;
    QStringList filter;
};

// Presses the Browse button; the user then does `user` in the open dialog.
Opened browse(const WindowFixture& f, const char* button, const std::function<void(QFileDialog*)>& user)
{
    Opened opened;
    calvaro::test::whenModalOpens([&](QWidget* modal) {
        opened.dialog = qobject_cast<QFileDialog*>(modal);
        if (opened.dialog == nullptr) {
            modal->close();
            return;
        }
        opened.folder = opened.dialog->directory().absolutePath();
        opened.fileName = opened.dialog->findChild<QLineEdit*>("fileNameEdit")->text();
        opened.filter = opened.dialog->findChild<QFileSystemModel*>()->nameFilters();
        user(opened.dialog);
    });
    QTest::mouseClick(f.control<QPushButton>(button), Qt::LeftButton);
    return opened;
}

// Presses the dialog's Open button.
void open(QFileDialog* dialog)
{
    static_cast<QDialog*>(dialog)->accept();
}

// Types a file name into the dialog and confirms it.
std::function<void(QFileDialog*)> typeAndOpen(const QString& name)
{
    return [name](QFileDialog* dialog) {
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
        open(dialog);
    };
}

void cancel(QFileDialog* dialog)
{
    dialog->reject();
}

QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

}  // namespace

class WindowDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Preview opens the LCD preview on the history file of the main window; the
    // display follows the columns, the rows and centring as the user changes them.
    void previewFollowsTheMainWindowsFields()
    {
        WindowFixture f;
        const std::string history = f.dir_.file("history.dat");
        calvaro::test::write_file(history, "$info=moonrace,\n$bio\nMoon Racer Super Edition (c) 1981 Example.\n"
                                           "$info=zeta,\n$bio\nZeta (c) 1990 Z.\n");
        f.setPath("historyPathEdit", history);
        QTest::mouseClick(f.control<QPushButton>("previewButton"), Qt::LeftButton);
        PreviewDialog* preview = f.window_->previewDialog();
        QVERIFY(preview != nullptr);
        QVERIFY(preview->isVisible());
        QVERIFY(!preview->isModal());
        QCOMPARE(preview->listedCount(), 2);
        preview->pickListed(0);
        const auto rows = [preview] { return preview->display()->rows(); };
        // The defaults: 20 columns, two rows; the title is cut one short of its limit.
        QCOMPARE(rows(), (std::vector<std::string>{"Moon Racer Super Ed ", "(c) 1981 Example    "}));

        auto* columns = f.control<QLineEdit>("columnsSpin");
        columns->selectAll();
        QTest::keyClicks(columns, "16");
        QCOMPARE(rows(), (std::vector<std::string>{"Moon Racer Supe ", "(c) 1981 Example"}));
        f.control<QComboBox>("rowsCombo")->setCurrentIndex(2);  // four rows
        QCOMPARE(rows(), (std::vector<std::string>{"Moon Racer      ", "Super Edition   ", "(c) 1981 Example",
                                                   "                "}));
        f.control<QCheckBox>("centerCheck")->click();
        QCOMPARE(rows(), (std::vector<std::string>{"   Moon Racer   ", " Super Edition  ", "(c) 1981 Example",
                                                   "                "}));

        // The preview is the window's own: a second Preview shows the same dialog.
        QTest::mouseClick(f.control<QPushButton>("previewButton"), Qt::LeftButton);
        QCOMPARE(f.window_->previewDialog(), preview);
        QTest::keyClick(preview, Qt::Key_Escape);
        QVERIFY(!preview->isVisible());
    }

    // The history file's Browse opens in the folder of the path in its field,
    // shows history files (and, at the user's choice, all files), and takes a new name typed into it.
    void browsingForTheHistoryFile()
    {
        WindowFixture f;
        std::filesystem::create_directory(f.dir_.path() / "mame");
        f.setPath("historyPathEdit", (f.dir_.path() / "mame" / "old.dat").string());
        const Opened opened = browse(f, "browseHistoryButton", typeAndOpen("new.dat"));
        QCOMPARE(opened.dialog, f.window_->openDialog());
        QCOMPARE(opened.folder, qpath(f.dir_.path() / "mame"));
        QCOMPARE(opened.fileName, QString());
        QCOMPARE(opened.filter, kHistoryPatterns);
        QCOMPARE(opened.dialog->nameFilters(),
                 (QStringList{"History files (*.dat *.xml *.zip *.7z *.gz)", "All Files (*)"}));
        QCOMPARE(f.control<QLineEdit>("historyPathEdit")->text(), qpath(f.dir_.path() / "mame" / "new.dat"));
    }

    // A file chosen in a folder with a non-ASCII name shows that name, and the
    // window keeps the name's bytes.
    void browsingInANonAsciiFolder()
    {
        WindowFixture f;
        const std::filesystem::path folder = f.dir_.path() / QStringLiteral("Загрузки").toStdString();
        std::filesystem::create_directory(folder);
        f.setPath("historyPathEdit", (folder / "old.dat").string());
        const Opened opened = browse(f, "browseHistoryButton", typeAndOpen("new.dat"));
        QCOMPARE(opened.folder, qpath(folder));
        QVERIFY(f.control<QLineEdit>("historyPathEdit")->text().endsWith(QStringLiteral("/Загрузки/new.dat")));
        QCOMPARE(f.window_->fieldSettings().HistPath, (folder / "new.dat").string());
    }

    // The list file's Browse shows every file (also after the history file's
    // Browse) and offers "list.lcd"; the history file's next Browse offers the
    // name last chosen.
    void browsingForTheListFile()
    {
        WindowFixture f;
        f.setPath("listPathEdit", f.dir_.file("old.lcd"));
        QCOMPARE(browse(f, "browseHistoryButton", cancel).filter, kHistoryPatterns);
        const Opened list = browse(f, "browseListButton", open);
        QCOMPARE(list.folder, qpath(f.dir_.path()));
        QCOMPARE(list.fileName, QStringLiteral("list.lcd"));
        QCOMPARE(list.filter, QStringList{"*"});
        QCOMPARE(f.control<QLineEdit>("listPathEdit")->text(), qpath(f.dir_.path() / "list.lcd"));

        const Opened history = browse(f, "browseHistoryButton", cancel);
        QCOMPARE(history.fileName, QStringLiteral("list.lcd"));
        QCOMPARE(history.filter, kHistoryPatterns);
    }

    // The dialog opens at a size that shows its columns whole.
    void theDialogOpensLargeEnough()
    {
        WindowFixture f;
        QSize size;
        browse(f, "browseHistoryButton", [&size](QFileDialog* dialog) {
            size = dialog->size();
            cancel(dialog);
        });
        QVERIFY2(size.width() >= 780 && size.height() >= 480,
                 qPrintable(QString("%1x%2").arg(size.width()).arg(size.height())));
    }

    // A name typed into the dialog opens its completion list; confirming the
    // name with Enter closes the dialog and the list with it.
    void noCompletionListOutlivesTheDialog()
    {
        WindowFixture f;
        const std::filesystem::path folder = f.dir_.path() / "mame";
        std::filesystem::create_directory(folder);
        calvaro::test::write_file(folder / "history.dat", "");
        calvaro::test::write_file(folder / "histories.dat", "");
        f.setPath("historyPathEdit", (folder / "old.dat").string());
        bool listShown = false;
        bool openAfterEnter = false;
        browse(f, "browseHistoryButton", [&](QFileDialog* dialog) {
            // The folder is listed in the background; names complete once it is.
            auto* files = dialog->findChild<QFileSystemModel*>();
            if (!QTest::qWaitFor([&] { return files->rowCount(files->index(qpath(folder))) >= 2; })) {
                dialog->reject();
                return;
            }
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            name->setFocus();
            QTest::keyClicks(name, "hist");
            listShown = QTest::qWaitFor(
                [name] { return name->completer() != nullptr && name->completer()->popup()->isVisible(); });
            QTest::keyClick(name, Qt::Key_Return);
            // Should Enter not have closed the dialog, the test must not hang on it.
            openAfterEnter = dialog->isVisible();
            if (openAfterEnter)
                dialog->reject();
        });
        QVERIFY(listShown);
        QVERIFY(!openAfterEnter);
        QTest::qWait(100);  // any event still queued for the list
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible() || window == f.window_.get(), qPrintable(window->metaObject()->className()));
        QVERIFY(!f.window_->openDialog()->isVisible());
    }

    void aCancelledBrowseLeavesTheField()
    {
        WindowFixture f;
        f.setPath("listPathEdit", f.dir_.file("kept.lcd"));
        const Opened opened = browse(f, "browseListButton", [](QFileDialog* dialog) {
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText("other.lcd");
            dialog->reject();
        });
        QVERIFY(opened.dialog != nullptr);
        QCOMPARE(f.control<QLineEdit>("listPathEdit")->text(), QString::fromStdString(f.dir_.file("kept.lcd")));
        // Nor does the dialog remember a name it was not confirmed with.
        QCOMPARE(browse(f, "browseHistoryButton", cancel).fileName, QStringLiteral("list.lcd"));
    }

    void aboutShowsTheProgramInfo()
    {
        WindowFixture f;
        QString shown;
        calvaro::test::whenModalOpens([&](QWidget* modal) {
            if (qobject_cast<InfoDialog*>(modal) != nullptr)
                shown = modal->objectName();
            modal->close();
        });
        QTest::mouseClick(f.control<QPushButton>("aboutButton"), Qt::LeftButton);
        QCOMPARE(shown, QStringLiteral("infoDialog"));
        QVERIFY(f.window_->findChildren<InfoDialog*>().isEmpty());
        QVERIFY(MessageBoxes::shownTexts().isEmpty());
    }
};

CALVARO_WINDOW_TEST_MAIN(WindowDialogsTest)
#include "window_dialogs_test.moc"
