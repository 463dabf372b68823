#pragma once
// A push button with its picture above its caption, like the START button.
// Being a push button, it can show itself as the window's default button.

#include <QPushButton>

namespace calvaro::ui {

class PictureButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace calvaro::ui
