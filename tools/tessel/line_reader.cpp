#include "line_reader.h"

#include <editline/readline.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace {

// The character that makes the line editor drop the whole line: the
// terminal's line-kill character, which it binds to that.
constexpr int kill_line = 0x15;  // Ctrl+U

volatile std::sig_atomic_t line_interrupted = 0;

// How the line editor reads a character. A Ctrl+C while a line is typed
// drops the line, as shells drop it. The interrupt is looked for with
// SIGINT blocked and waited for with it unblocked in one step, so one that
// comes just before the wait is not missed.
int read_char_dropping_line_on_interrupt(FILE* in)
{
    sigset_t interrupt, unblocked;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    ::pthread_sigmask(SIG_BLOCK, &interrupt, &unblocked);
    pollfd wait{::fileno(in), POLLIN, 0};
    int ready = 0;
    while (!line_interrupted && (ready = ::ppoll(&wait, 1, nullptr, &unblocked)) < 0 && errno == EINTR) {
    }
    ::pthread_sigmask(SIG_SETMASK, &unblocked, nullptr);
    if (line_interrupted) {
        line_interrupted = 0;
        return kill_line;
    }
    unsigned char c = 0;
    ssize_t n = -1;
    while (ready > 0 && (n = ::read(wait.fd, &c, 1)) < 0 && errno == EINTR) {
    }
    return n == 1 ? c : EOF;
}

}  // namespace

void interrupt_line_reading()
{
    line_interrupted = 1;
}

namespace {

class editing_reader : public line_reader {
public:
    // Ctrl+C belongs to the program, which stops a long run with it; the
    // line editor would end the program on it. `in` and `out` are the
    // terminal's; the reader closes them when it owns them.
    editing_reader(FILE* in, FILE* out, bool owned) : in_(in), out_(out), owned_(owned)
    {
        rl_catch_signals = 0;
        rl_instream = in_;
        rl_outstream = out_;
        rl_getc_function = read_char_dropping_line_on_interrupt;
    }
    ~editing_reader() override
    {
        if (!owned_)
            return;
        std::fclose(in_);
        std::fclose(out_);
    }
    editing_reader(const editing_reader&) = delete;
    editing_reader& operator=(const editing_reader&) = delete;

    std::optional<std::string> read(const std::string& prompt) override
    {
        char* const line = ::readline(prompt.c_str());
        if (line == nullptr)
            return std::nullopt;
        std::string text(line);
        std::free(line);
        if (!text.empty())
            ::add_history(text.c_str());
        return text;
    }

private:
    FILE* in_;
    FILE* out_;
    bool owned_;
};

class echoing_reader : public line_reader {
public:
    echoing_reader(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

    std::optional<std::string> read(const std::string& prompt) override
    {
        std::string text;
        if (!std::getline(in_, text))
            return std::nullopt;
        out_ << prompt << text << '\n';
        return text;
    }

private:
    std::istream& in_;
    std::ostream& out_;
};

}  // namespace

std::unique_ptr<line_reader> terminal_line_reader()
{
    return std::make_unique<editing_reader>(stdin, stdout, false);
}

std::unique_ptr<line_reader> controlling_terminal_reader()
{
    FILE* in = std::fopen("/dev/tty", "re");
    if (in == nullptr)
        return nullptr;
    FILE* out = std::fopen("/dev/tty", "we");
    if (out == nullptr) {
        std::fclose(in);
        return nullptr;
    }
    return std::make_unique<editing_reader>(in, out, true);
}

std::unique_ptr<line_reader> stream_line_reader(std::istream& in, std::ostream& out)
{
    return std::make_unique<echoing_reader>(in, out);
}
