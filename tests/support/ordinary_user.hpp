#pragma once
// An ordinary user for tests of file permissions, which stop nothing for root.
// When the tests run as root (as they do in CI), it is the user nobody; when
// they run as anyone else, it is that user.

#include <filesystem>
#include <functional>
#include <string>

#include <sys/types.h>

namespace calvaro::test {

struct OrdinaryUser {
    uid_t uid;
    gid_t gid;
};

OrdinaryUser ordinary_user();

// Gives path to the ordinary user (nothing changes when the tests are not run
// as root) and lets every user pass through the folders above it up to the
// temporary folder's root.
void give_to_ordinary_user(const std::filesystem::path& path);

// Turns this process into the ordinary user: only for a child process, and
// only async-signal-safe calls. False when the system refuses.
bool become_ordinary_user() noexcept;

// The text that as_ordinary_user returns when the child could not become the
// ordinary user.
inline const std::string kNoOrdinaryUser = "cannot become an ordinary user";

// Runs body in a child process and returns the text it returned (a
// description of the outcome, for the test to compare), or "exception: "
// and what an exception it threw says. signal, when given, is set to the
// signal that ended the child, or 0.
std::string in_child_process(const std::function<std::string()>& body, int* signal = nullptr);

// The same as the ordinary user, or kNoOrdinaryUser.
std::string as_ordinary_user(const std::function<std::string()>& body);

}  // namespace calvaro::test
