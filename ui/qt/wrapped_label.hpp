#pragma once
// A label whose text wraps at its blanks and always reads whole: a word wider
// than the label (a long path) keeps its start and its end around an ellipsis,
// as ui's fit_words shortens it, and the label's tooltip shows the whole text
// then. It can be as narrow as its window lets it; the window keeps the height
// that its wrapped lines need.

#include <QLabel>

#include <string>

namespace calvaro::ui {

class WrappedLabel : public QLabel {
    Q_OBJECT

public:
    explicit WrappedLabel(QWidget* parent = nullptr);

    // The text, as Windows-1252 bytes, fitted to the label's width now and
    // whenever the width changes.
    void setWholeText(const std::string& text);
    QString wholeText() const;

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    std::string whole_;
};

}  // namespace calvaro::ui
