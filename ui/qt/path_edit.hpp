#pragma once
// A path field: shows a path as the file system names it (a folder named
// "Загрузки" reads so) and keeps the path's exact bytes for the run and the
// settings file, even bytes that are no valid name in the file system's
// encoding.

#include <QLineEdit>

#include <string>

namespace calvaro::ui {

class PathEdit : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

    void setPath(const std::string& bytes);
    // The bytes last set; a text put in since by other means gives its own
    // bytes in the file system's encoding.
    std::string path() const;

private:
    std::string bytes_;
    QString shown_;
};

}  // namespace calvaro::ui
