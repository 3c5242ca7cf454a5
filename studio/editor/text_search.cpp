/*
 * Looks for a string line by line from a starting position, going round the text until it is back
 * at the starting line. Unless case matters, both the sought text and each line are lowercased
 * byte by byte, which keeps columns unchanged.
 */
#include "editor/text_search.h"

#include "editor/multi_line_document.h"

#include <algorithm>
#include <cctype>

namespace {

std::string folded(std::string text, bool match_case)
{
    if (!match_case)
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::optional<text_position> find_text(const multi_line_document& doc, const std::string& sought,
                                       text_position from, bool forward, bool match_case)
{
    const int count = doc.line_count();
    if (sought.empty() || count == 0)
        return std::nullopt;
    const std::string needle = folded(sought, match_case);
    from.row = std::clamp(from.row, 0, count - 1);
    // Every line once, starting with the caret line, and the caret line's
    // other part last.
    for (int step = 0; step <= count; ++step) {
        // Adding count keeps the backward row from going negative: with 5 rows, row 1 and step 3,
        // -2 becomes 3.
        const int row = forward ? (from.row + step) % count : ((from.row - step) % count + count) % count;
        const std::string line = folded(doc.get_line(row).text, match_case);
        std::size_t found = std::string::npos;
        if (forward) {
            const std::size_t start = step == 0 ? static_cast<std::size_t>(from.column) : 0;
            found = start <= line.size() ? line.find(needle, start) : std::string::npos;
            // This last pass returns to the starting line, whose part from the column on was
            // searched at step 0.
            if (step == count && found != std::string::npos && static_cast<int>(found) >= from.column)
                found = std::string::npos;
        } else if (step == 0) {
            // rfind takes the latest allowed start: column 5 and a 3-character needle allow starts
            // up to 2. Without the check the unsigned subtraction would wrap.
            if (static_cast<std::size_t>(from.column) >= needle.size())
                found = line.rfind(needle, static_cast<std::size_t>(from.column) - needle.size());
        } else {
            found = line.rfind(needle);
            if (step == count && found != std::string::npos &&
                static_cast<int>(found + needle.size()) <= from.column)
                found = std::string::npos;
        }
        if (found != std::string::npos)
            return text_position{row, static_cast<int>(found)};
    }
    return std::nullopt;
}
