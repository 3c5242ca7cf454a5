/*
 * Runs the action directly, or in a forked child that gives up root, whose exit status carries the
 * result back.
 */
#include "ordinary_user.h"

#include <stdexcept>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

int as_ordinary_user(const std::function<int()>& action)
{
    if (::geteuid() != 0)
        return action();
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("cannot fork a process for the unprivileged user");
    if (child == 0) {
        // The user id goes last: once it is dropped, the process may no longer change its groups.
        // If a step fails, the action is not run and 255 is returned.
        const bool dropped = ::setgroups(0, nullptr) == 0 &&
                             ::setresgid(unprivileged_id, unprivileged_id, unprivileged_id) == 0 &&
                             ::setresuid(unprivileged_id, unprivileged_id, unprivileged_id) == 0;
        ::_exit(dropped ? action() : 255);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        throw std::runtime_error("the unprivileged user's process did not end normally");
    return WEXITSTATUS(status);
}
