/*
 * Keeps a path's exact bytes beside their decoded text, and gives those bytes back while the shown
 * text stays unedited.
 */
#include "path_edit.hpp"

#include <QByteArray>
#include <QFile>

namespace calvaro::ui {

void PathEdit::setPath(const std::string& bytes)
{
    bytes_ = bytes;
    shown_ = QFile::decodeName(QByteArray::fromStdString(bytes));
    setText(shown_);
}

std::string PathEdit::path() const
{
    if (text() == shown_)
        return bytes_;
    return QFile::encodeName(text()).toStdString();
}

}  // namespace calvaro::ui
