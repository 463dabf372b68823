/*
 * Picks an unprivileged identity for permission tests and runs test code under it in a forked
 * child, which reports back as text through a pipe, so the test process keeps its own identity.
 * give_to_ordinary_user hands a path, and passage through the folders above it, to that identity
 * beforehand.
 */
#include "ordinary_user.hpp"

#include <cerrno>
#include <exception>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace calvaro::test {

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

}  // namespace

OrdinaryUser ordinary_user()
{
    // Not root: the current effective ids are returned, so nothing has to change.
    if (::geteuid() == 0)
        return {kNobody, kNoGroup};
    return {::geteuid(), ::getegid()};
}

void give_to_ordinary_user(const std::filesystem::path& path)
{
    const OrdinaryUser user = ordinary_user();
    // Only root changes the owner; lchown changes a symbolic link itself, not its target.
    if (::geteuid() == 0 && ::lchown(path.c_str(), user.uid, user.gid) != 0)
        throw std::filesystem::filesystem_error("cannot give to the ordinary user", path,
                                                std::error_code(errno, std::generic_category()));
    namespace fs = std::filesystem;
    const fs::path top = fs::temp_directory_path();
    // Walks up from the parent, stopping at the temporary root, and adds execute for group and
    // others; a path outside the temporary root fails the prefix test and changes nothing.
    for (fs::path folder = path.parent_path(); folder.string().starts_with(top.string()) && folder != top;
         folder = folder.parent_path())
        fs::permissions(folder, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
}

bool become_ordinary_user() noexcept
{
    if (::geteuid() != 0)
        return true;
    const OrdinaryUser user = ordinary_user();
    // The groups and the gid are set while still root, since after setuid they could no longer be
    // changed; the last geteuid check confirms that root is gone.
    return ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0 && ::geteuid() != 0;
}

std::string in_child_process(const std::function<std::string()>& body, int* signal)
{
    int report[2];
    if (::pipe(report) != 0)
        return "cannot make a pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "cannot fork";
    if (child == 0) {
        ::close(report[0]);
        std::string text;
        try {
            text = body();
        } catch (const std::exception& e) {
            text = std::string("exception: ") + e.what();
        }
        for (std::size_t at = 0; at < text.size();) {
            const ssize_t n = ::write(report[1], text.data() + at, text.size() - at);
            if (n <= 0)
                break;
            at += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    std::string text;
    char buffer[512];
    // Reads to end of file, retrying when a signal interrupts the read.
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);)
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    // waitpid reaps the child, retried on EINTR; signal is 0 when the child ended without a
    // signal.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (signal != nullptr)
        *signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return text;
}

std::string as_ordinary_user(const std::function<std::string()>& body)
{
    // body runs only after the identity change succeeds.
    return in_child_process([&body] { return become_ordinary_user() ? body() : kNoOrdinaryUser; });
}

}  // namespace calvaro::test
