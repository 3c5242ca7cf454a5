/*
 * Reads a command's input from a path or from the given stream, and tells whether an output path
 * is really one of the process's own streams.
 */
#include "input_file.h"

#include "base/file_io.h"
#include "workbench/echo_text.h"

#include <sys/stat.h>
#include <unistd.h>

bool read_input(const std::string& path, std::istream& in, std::string& text, std::string& error)
{
    if (path != standard_input_name)
        return read_text_file(path, text, error);
    return read_text_stream(in, text, error);
}

std::string input_name(const std::string& path)
{
    return path == standard_input_name ? "<stdin>" : path;
}

bool read_operand_text(const command_context& context, const std::string& path, std::string& text)
{
    std::string error;
    if (read_input(path, context.in, text, error))
        return true;
    context.err << terminal_text(input_name(path)) << ": cannot read: " << error << '\n';
    return false;
}

std::optional<int> standard_stream_behind(const std::string& path)
{
    struct stat target {};
    // A path that does not exist yet, or cannot be examined, counts as neither stream.
    if (::stat(path.c_str(), &target) != 0)
        return std::nullopt;
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat stream {};
        // Device and inode together identify a file whatever name led to it. When both streams are
        // the same file, standard output is the answer, being tested first.
        if (::fstat(fd, &stream) == 0 && stream.st_dev == target.st_dev && stream.st_ino == target.st_ino)
            return fd;
    }
    return std::nullopt;
}
