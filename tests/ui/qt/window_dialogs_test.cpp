// The Browse buttons with their file dialogs (an Open dialog for the history
// file, a Save dialog for the list file), a file dropped on the window, the
// preview's place, the bold progress texts, and the About button.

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
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <filesystem>
#include <vector>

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

    // The preview opens where it hides none of the fields it follows, even on
    // a screen that leaves no room beside the main window.
    void thePreviewLeavesTheFieldsItFollowsClear()
    {
        WindowFixture f;
        QTest::mouseClick(f.control<QPushButton>("previewButton"), Qt::LeftButton);
        PreviewDialog* preview = f.window_->previewDialog();
        QVERIFY(preview != nullptr);
        QRect fields;
        for (const char* name : {"lcdSizeLabel", "columnsRowsLabel", "columnsSpin", "rowsCombo", "centerCheck"}) {
            const auto* control = f.control<QWidget>(name);
            fields |= QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
        }
        QVERIFY2(!preview->frameGeometry().intersects(fields), qPrintable(QString("preview %1,%2 %3x%4")
                                                                              .arg(preview->x())
                                                                              .arg(preview->y())
                                                                              .arg(preview->width())
                                                                              .arg(preview->height())));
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
                 (QStringList{"History files (*.dat *.xml *.zip *.7z *.gz)", "All files (*)"}));
        QCOMPARE(opened.dialog->acceptMode(), QFileDialog::AcceptOpen);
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

    // The list file's Browse is a Save dialog of its own: it shows LCD lists
    // (also after the history file's Browse), offers "list.lcd", asks nothing
    // about overwriting (START asks) and adds ".lcd" to a bare name. The
    // history file's next Browse offers the name of the history file last
    // chosen, never the list's.
    void browsingForTheListFile()
    {
        WindowFixture f;
        f.setPath("listPathEdit", f.dir_.file("old.lcd"));
        QCOMPARE(browse(f, "browseHistoryButton", typeAndOpen("history.zip")).filter, kHistoryPatterns);
        const Opened list = browse(f, "browseListButton", open);
        QCOMPARE(list.dialog, f.window_->saveDialog());
        QVERIFY(list.dialog != f.window_->openDialog());
        QCOMPARE(list.dialog->acceptMode(), QFileDialog::AcceptSave);
        QVERIFY(list.dialog->testOption(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(list.folder, qpath(f.dir_.path()));
        QCOMPARE(list.fileName, QStringLiteral("list.lcd"));
        QCOMPARE(list.filter, QStringList{"*.lcd"});
        QCOMPARE(list.dialog->nameFilters(), (QStringList{"LCD list (*.lcd)", "All files (*)"}));
        QCOMPARE(f.control<QLineEdit>("listPathEdit")->text(), qpath(f.dir_.path() / "list.lcd"));

        const Opened history = browse(f, "browseHistoryButton", cancel);
        QCOMPARE(history.dialog, f.window_->openDialog());
        QCOMPARE(history.dialog->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(history.fileName, QStringLiteral("history.zip"));
        QCOMPARE(history.filter, kHistoryPatterns);
    }

    // A name typed without an extension gets ".lcd"; one with an extension
    // keeps it; an existing file is taken without a question.
    void theSaveDialogsNames()
    {
        struct Case {
            QString typed;
            QString taken;
        };
        for (const Case& c : {Case{"mine", "mine.lcd"}, Case{"mine.txt", "mine.txt"}, Case{"old.lcd", "old.lcd"}}) {
            WindowFixture f;
            calvaro::test::write_file(f.dir_.file("old.lcd"), "earlier");
            f.setPath("listPathEdit", f.dir_.file("old.lcd"));
            browse(f, "browseListButton", [&c](QFileDialog* dialog) {
                // Should the dialog ask about overwriting, the test must not hang on its question.
                if (!dialog->testOption(QFileDialog::DontConfirmOverwrite)) {
                    dialog->reject();
                    return;
                }
                typeAndOpen(c.typed)(dialog);
            });
            QCOMPARE(f.control<QLineEdit>("listPathEdit")->text(), qpath(f.dir_.path() / c.taken.toStdString()));
            QVERIFY(MessageBoxes::shownTexts().isEmpty());
            QCOMPARE(calvaro::test::read_file(f.dir_.file("old.lcd")), std::string("earlier"));
        }
    }

    // A file dropped on the window, on the window itself or on any of its
    // fields, sets the history path as Browse would, and nothing runs; several
    // files, or a folder, are refused with a message and change nothing.
    void aFileDroppedOnTheWindow()
    {
        struct Case {
            const char* name;
            std::vector<const char*> dropped;  // a name ending in "/" is a folder
            const char* target;
            QString message;  // empty: the path is taken
        };
        const Case cases[] = {
            {"one file", {"history.zip"}, "settingsGroup", {}},
            {"one file on a text field", {"history.zip"}, "headerEdit", {}},
            {"one file on the path field", {"history.zip"}, "historyPathEdit", {}},
            {"two files",
             {"history.zip", "history.dat"},
             "settingsGroup",
             "Drop one history file on the window: 2 files were dropped."},
            {"a folder", {"mame/"}, "settingsGroup", "is a folder: drop the history file itself on the window."},
        };
        for (const Case& c : cases) {
            WindowFixture f;
            const std::string kept = f.dir_.file("kept.dat");
            f.setPath("historyPathEdit", kept);
            const std::string header = f.control<QLineEdit>("headerEdit")->text().toStdString();
            QList<QUrl> urls;
            for (const std::string name : c.dropped) {
                const std::filesystem::path path = f.dir_.path() / name;
                if (name.back() == '/')
                    std::filesystem::create_directory(path);
                else
                    calvaro::test::write_file(path, "$info=moonrace,\n$bio\nMoon Racer\n");
                urls.append(QUrl::fromLocalFile(qpath(path)));
            }
            QMimeData data;
            data.setUrls(urls);
            data.setText(urls.front().toString());  // as file managers give it too
            QWidget* target = f.window_->findChild<QWidget*>(c.target);
            QVERIFY2(target != nullptr, c.target);
            const QPoint at = target->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            QVERIFY2(enter.isAccepted(), c.name);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            MessageBoxes::queueAnswer(calvaro::ui::MessageAnswer::Ok);  // for a refusal
            QApplication::sendEvent(target, &drop);

            const QString path = f.control<QLineEdit>("historyPathEdit")->text();
            if (c.message.isEmpty()) {
                QCOMPARE(path, qpath(f.dir_.path() / c.dropped.front()));
                QCOMPARE(f.window_->fieldSettings().HistPath, (f.dir_.path() / c.dropped.front()).string());
                QVERIFY2(MessageBoxes::shownTexts().isEmpty(), c.name);
            } else {
                QCOMPARE(path, QString::fromStdString(kept));
                QCOMPARE(MessageBoxes::shownTexts().size(), 1);
                QVERIFY2(MessageBoxes::shownTexts().front().endsWith(c.message),
                         qPrintable(MessageBoxes::shownTexts().front()));
            }
            // Nothing ran, and no field took the drop as text.
            QVERIFY(!std::filesystem::exists(f.dir_.file("list.lcd")));
            QVERIFY(!f.control<QWidget>("progressLabel")->isVisible());
            QCOMPARE(f.control<QLineEdit>("headerEdit")->text().toStdString(), header);
            // The history dialog offers the name of a file dropped, as of one browsed.
            if (c.message.isEmpty())
                QCOMPARE(browse(f, "browseHistoryButton", cancel).fileName, QStringLiteral("history.zip"));
        }
    }

    // A drop while a run lasts is dropped, as all input to the window is: here
    // while the run's prompt is open.
    void aDropDuringARunIsDropped()
    {
        WindowFixture f("[Default]\nLCD length=4\nPrompt=1\n");
        const std::string history = f.dir_.file("history.dat");
        calvaro::test::write_file(history, calvaro::test::kOneGameHistory);
        calvaro::test::write_file(f.dir_.file("other.dat"), calvaro::test::kOneGameHistory);
        f.setPath("historyPathEdit", history);
        f.setPath("listPathEdit", f.dir_.file("list.lcd"));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(f.dir_.file("other.dat")))});
        bool enterTaken = true;
        calvaro::test::whenModalOpens([&](QWidget* prompt) {
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f.window_.get(), &enter);
            enterTaken = enter.isAccepted();
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            MessageBoxes::queueAnswer(calvaro::ui::MessageAnswer::Ok);  // should a refusal show
            QApplication::sendEvent(f.window_.get(), &drop);
            prompt->findChild<QCheckBox*>("dontPromptAgainCheck")->setChecked(true);
            QTest::mouseClick(prompt->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
        });
        f.clickStart();
        QVERIFY(!enterTaken);
        QCOMPARE(f.window_->fieldSettings().HistPath, history);
        QVERIFY(MessageBoxes::shownTexts().isEmpty());
        QVERIFY(std::filesystem::exists(f.dir_.file("list.lcd")));
    }

    // Anything else than local files is not taken at all.
    void aDragOfTextIsNotTaken()
    {
        WindowFixture f;
        QMimeData data;
        data.setText("some text");
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.window_.get(), &enter);
        QVERIFY(!enter.isAccepted());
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
        QCOMPARE(browse(f, "browseListButton", cancel).fileName, QStringLiteral("list.lcd"));
    }

    // The progress texts are the window's font in bold: Qt scales that font
    // with the screen's DPI, and the bold goes with it.
    void theProgressTextsAreTheWindowsFontInBold()
    {
        WindowFixture f;
        for (const char* name : {"progressWhatLabel", "progressCountLabel"}) {
            const QFont font = f.control<QLabel>(name)->font();
            QVERIFY2(font.bold(), name);
            QCOMPARE(font.pointSizeF(), f.window_->font().pointSizeF());
            QCOMPARE(font.family(), f.window_->font().family());
        }
        QVERIFY(!f.control<QLabel>("progressLabel")->font().bold());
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
