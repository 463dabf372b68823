#pragma once
// A character LCD drawn on screen: a backlit panel with a grid of cells, each
// character a 5 x 8 dot matrix from the program's own font, any byte without a
// glyph a filled cell. The display scales with the widget.

#include "ui/lcd_panel.hpp"

#include <QWidget>

#include <string>
#include <vector>

namespace calvaro::ui {

class LcdDisplay : public QWidget {
    Q_OBJECT

public:
    explicit LcdDisplay(QWidget* parent = nullptr);

    // The rows to show, each as many bytes as the display has columns; rows
    // marked as cut get a mark at their right end.
    void setRows(std::vector<std::string> rows, std::vector<bool> cut = {});
    // Shows a message on the panel instead of rows (a geometry that cannot be shown).
    void setMessage(const QString& message);

    const std::vector<std::string>& rows() const { return rows_; }
    int columns() const;

    // Where a dot is drawn, in widget coordinates (for tests and hit testing).
    QRect dotRect(int row, int column, int dotRow, int dotColumn) const;

    // The colours of the panel.
    static QColor panelColor();
    static QColor litColor();
    static QColor unlitColor();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LcdLayout layout() const;

    std::vector<std::string> rows_;
    std::vector<bool> cut_;
    QString message_;
};

}  // namespace calvaro::ui
