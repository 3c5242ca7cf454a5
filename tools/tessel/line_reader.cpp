#include "line_reader.h"

#include <editline/readline.h>

#include <cstdlib>

namespace {

class editing_reader : public line_reader {
public:
    // Ctrl+C belongs to the program, which stops a long run with it; the
    // line editor would end the program on it.
    editing_reader() { rl_catch_signals = 0; }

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
    return std::make_unique<editing_reader>();
}

std::unique_ptr<line_reader> stream_line_reader(std::istream& in, std::ostream& out)
{
    return std::make_unique<echoing_reader>(in, out);
}
