/*
 * Spots attempts to pass a key as an argument, and loads a key from a file or standard input. The
 * argument check scans the raw words and needs no parsed options, so a command can run it before
 * parsing.
 */
#include "key_input.h"

#include "base/secret_buffer.h"
#include "input_file.h"
#include "workbench/echo_text.h"

std::optional<std::string> key_on_command_line(std::string_view command, const std::vector<std::string>& args)
{
    for (const std::string& arg : args) {
        // What follows -- is an operand, not an option.
        if (arg == "--")
            break;
        // The name must match whole or be followed by "=", so --key-file gets through.
        if (arg == "--key" || arg.starts_with("--key="))
            return "tessel " + std::string(command) +
                   ": a key is never given on the command line, where other users of this machine can read it; "
                   "put it in a file only you can read and give --key-file FILE, or --key-file - to type it or "
                   "pipe it in";
    }
    return std::nullopt;
}

std::optional<private_key> read_key(const command_context& context, std::string_view command,
                                    const std::string& path)
{
    const std::string where = "tessel " + std::string(command) + ": the key file " +
                              terminal_text(input_name(path)) + ": ";
    secret_buffer text;
    std::string error;
    // Both readers leave their reason in error, as parse does below, so either failure prints as
    // the same prefix and a reason.
    const bool read = path == standard_input_name ? read_secret_stream(context.in, text, error)
                                                  : read_secret_file(path, text, error);
    if (!read) {
        context.err << where << error << '\n';
        return std::nullopt;
    }
    std::optional<private_key> key = private_key::parse(text.trimmed(), error);
    if (!key)
        context.err << where << error << '\n';
    return key;
}
