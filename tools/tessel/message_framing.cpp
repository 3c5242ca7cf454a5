#include "message_framing.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::string_view length_field = "content-length:";

// What a header line says of the body's length.
struct length_field_value {
    bool is_length = false;           // the line is the Content-Length field (its name in any case)
    std::optional<std::size_t> size;  // its value, when a plain decimal number
};

length_field_value content_length(std::string_view line)
{
    if (line.size() < length_field.size() ||
        !std::equal(length_field.begin(), length_field.end(), line.begin(),
                    [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : b); }))
        return {};
    std::string_view value = line.substr(length_field.size());
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    std::size_t size = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    if (value.empty() || error != std::errc() || end != value.data() + value.size())
        return {true, std::nullopt};
    return {true, size};
}

// A header block has a few short lines: longer ones are cut off, so that a
// client sending endless header text is bounded as one sending a huge body.
constexpr std::size_t max_header_line = 1024;

// Reads a line without its CR LF into `line`, keeping at most
// max_header_line characters of it (`too_long` says whether more were
// dropped); false at the end of the stream.
bool read_header_line(std::istream& in, std::string& line, bool& too_long)
{
    line.clear();
    too_long = false;
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        if (line.size() < max_header_line)
            line.push_back(static_cast<char>(c));
        else
            too_long = true;
    }
    return false;
}

// Reads and drops up to `count` bytes.
void skip(std::istream& in, std::size_t count)
{
    char buffer[4096];
    while (count > 0) {
        const auto chunk = static_cast<std::streamsize>(std::min(count, sizeof buffer));
        if (!in.read(buffer, chunk))
            return;
        count -= static_cast<std::size_t>(chunk);
    }
}

}  // namespace

std::optional<framed_message> read_message(std::istream& in, std::size_t max_size)
{
    length_field_value length;
    bool any_header = false;
    bool too_long = false;
    const auto refused = [](std::string why) {
        framed_message message;
        message.ok = false;
        message.message = std::move(why);
        return message;
    };
    for (std::string line; read_header_line(in, line, too_long);) {
        if (!line.empty()) {
            any_header = true;
            if (too_long)
                return refused("a header line longer than " + std::to_string(max_header_line) + " bytes is refused");
            if (const length_field_value field = content_length(line); field.is_length)
                length = field;
            continue;
        }
        if (!any_header)
            continue;  // blank lines between messages
        if (!length.is_length)
            return refused("a message without a Content-Length header");
        // A length that is no number cannot be skipped: the next header
        // block is looked for in what follows.
        if (!length.size)
            return refused("a Content-Length that is not a number");
        if (*length.size > max_size) {
            // Refused even when the stream ends before the whole body.
            skip(in, *length.size);
            return refused("a message larger than " + std::to_string(max_size) + " bytes is refused");
        }
        framed_message message;
        message.body.resize(*length.size);
        if (!in.read(message.body.data(), static_cast<std::streamsize>(*length.size)))
            return std::nullopt;
        return message;
    }
    return std::nullopt;
}

void write_message(std::ostream& out, std::string_view body)
{
    out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
    out.flush();
}
