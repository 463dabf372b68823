#pragma once
// What stands at a path, links followed: the one answer that the system layer
// (file_system.hpp) gives and the input files (files.hpp) pass on.

namespace calvaro {

enum class FileKind {
    None,     // nothing (or a link that points nowhere)
    Regular,  // a regular file
    Stream,   // a pipe or a character device, read or written as a stream
    Folder,
    Special,  // a socket or a block device
};

}  // namespace calvaro
