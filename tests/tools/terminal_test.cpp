// The debugger on a terminal, as a user types at it: the program runs on a
// pseudo-terminal and the test types, waiting each time for what the
// terminal shows.
#include "shell_run.h"

#include <gtest/gtest.h>

#include <pty.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

// A shell command on a terminal of its own, in a folder.
class terminal_session {
public:
    terminal_session(const std::filesystem::path& dir, const std::string& command)
    {
        child_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
        if (child_ == 0) {
            // exec: Ctrl+C goes to the program alone, not to a shell
            // waiting for it.
            const std::string script = "cd '" + dir.string() + "' && PATH='" + TESSEL_PROGRAM_DIR +
                                       "':\"$PATH\" && exec " + command;
            ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~terminal_session()
    {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
        if (master_ >= 0)
            ::close(master_);
    }
    terminal_session(const terminal_session&) = delete;
    terminal_session& operator=(const terminal_session&) = delete;

    void type(const std::string& keys) { (void)!::write(master_, keys.data(), keys.size()); }

    // Reads what the terminal shows until `text` appears after what was
    // awaited before; false when it does not come (a safeguard, not a
    // measure: the wait is far longer than any of these commands take).
    bool await(const std::string& text)
    {
        while (shown_.find(text, awaited_) == std::string::npos) {
            pollfd wait{master_, POLLIN, 0};
            if (::poll(&wait, 1, 20'000) <= 0)
                return false;
            char buffer[4096];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            shown_.append(buffer, static_cast<std::size_t>(n));
        }
        awaited_ = shown_.find(text, awaited_) + text.size();
        return true;
    }
    const std::string& shown() const { return shown_; }

private:
    int master_ = -1;
    pid_t child_ = -1;
    std::string shown_;
    std::size_t awaited_ = 0;
};

}  // namespace

// Ctrl+C drops the line being typed, as a shell's prompt does; the
// debugger goes on.
TEST(debugger_on_a_terminal, ctrl_c_drops_the_line_being_typed)
{
    const examples_copy examples;
    terminal_session session(examples.dir(), "tessel debug sum.script");
    ASSERT_TRUE(session.await("(tessel) ")) << session.shown();
    session.type("ste");
    ASSERT_TRUE(session.await("ste")) << session.shown();
    session.type("\x03");
    session.type("step\r");
    ASSERT_TRUE(session.await("sum.script: line 2")) << session.shown();
    EXPECT_EQ(session.shown().find("Unknown command"), std::string::npos) << session.shown();
    session.type("quit\r");
}

// With the script on standard input, the commands come from the terminal,
// with a prompt and line editing.
TEST(debugger_on_a_terminal, a_script_on_standard_input_leaves_the_commands_to_the_terminal)
{
    const examples_copy examples;
    terminal_session session(examples.dir(), "tessel debug - < sum.script");
    ASSERT_TRUE(session.await("(tessel) ")) << session.shown();
    session.type("stex\x7f\x7f" "ep\r");  // corrected with Backspace before Return
    ASSERT_TRUE(session.await("<stdin>: line 2")) << session.shown();
    session.type("quit\r");
}
