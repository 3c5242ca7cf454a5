#include "command.h"
#include "compiler/tessel_compiler.h"
#include "options.h"
#include "script_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool write_all(int fd, const std::string& content)
{
    for (std::size_t done = 0; done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Replaces `path` with `content` only once all of it is on disk, so that an
// interrupted or failed write leaves the previous file as it was.
bool replace_file(const std::string& path, const std::string& content, std::string& error)
{
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // mkstemp creates the file private; give it the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0 && write_all(fd, content) && ::fsync(fd) == 0;
    int failure = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (ok)
        return true;
    ::unlink(temp.c_str());
    error = std::strerror(failure);
    return false;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

}  // namespace

int compile_command(const command_context& context)
{
    // "-o" is the conventional short form; the shared option parser only
    // knows "--" options.
    std::vector<std::string> args = context.args;
    for (std::string& a : args) {
        if (a == "--")
            break;
        if (a == "-o")
            a = "--output";
    }
    parsed_options parsed;
    if (const auto problem = parse_options(args, {"--assertions"}, {"--output"}, parsed)) {
        context.err << "tessel compile: " << *problem << '\n';
        return exit_usage;
    }
    if (parsed.operands.size() != 1) {
        context.err << "tessel compile: expected one .tsl file; try 'tessel compile --help'\n";
        return exit_usage;
    }
    const std::string& path = parsed.operands[0];
    const std::string output = parsed.has("--output") ? parsed.options.at("--output") : path + ".script";

    // The studio saves breakpoints after the source; they are not Tessel.
    std::vector<std::string> lines;
    std::string error;
    if (!read_script_lines(path, lines, error)) {
        context.err << path << ": cannot read: " << error << '\n';
        return exit_usage;
    }
    const std::unique_ptr<script_engine_debugger> compiler(create_Tessel_compiler());
    if (parsed.has("--assertions"))
        compiler->set_options(compiler->options() | Tessel_compiler::option_compile_assertions);
    std::istringstream source(joined(lines));
    std::ostringstream listing;
    const command_result result = compiler->compile(source, listing);
    if (!result.first) {
        context.err << path << ": " << result.second;
        return exit_failed;
    }
    if (!replace_file(output, listing.str(), error)) {
        context.err << output << ": cannot write: " << error << '\n';
        return exit_usage;
    }
    return exit_ok;
}
