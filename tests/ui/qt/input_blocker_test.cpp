// The input blocker: while it lives, the user's input to the blocked window is
// dropped, and a dialog opened over that window still takes its own input.

#include "ui/qt/input_blocker.hpp"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <QtTest>

#include <optional>

using calvaro::ui::InputBlocker;

class InputBlockerTest : public QObject {
    Q_OBJECT

private slots:
    void dropsInputToTheBlockedWindowOnly()
    {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        auto* button = new QPushButton(QStringLiteral("Go"), &window);
        button->move(0, 40);
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QDialog dialog(&window);
        auto* dialogEdit = new QLineEdit(&dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        std::optional<InputBlocker> blocker(std::in_place, &window);
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClicks(dialogEdit, QStringLiteral("xyz"));
        QCOMPARE(edit->text(), QString());
        QCOMPARE(clicks, 0);
        QCOMPARE(dialogEdit->text(), QStringLiteral("xyz"));

        // Once it is gone, the window takes input again.
        blocker.reset();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(edit->text(), QStringLiteral("abc"));
        QCOMPARE(clicks, 1);
    }
};

QTEST_MAIN(InputBlockerTest)
#include "input_blocker_test.moc"
