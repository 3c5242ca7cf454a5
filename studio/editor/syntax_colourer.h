#pragma once

#include "editor/multi_line_document.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

// Colours code lines word by word. A word is a maximal run of characters
// other than space, tab and line feed; "#" starts a comment that runs to
// the end of the line, even inside a word. Class 0 is the comment colour.
class syntax_colourer {
public:
    static constexpr colour default_colour = rgb(0, 0, 0);
    static constexpr std::uint8_t comment_class = 0;

    // Refused (false) when the class already has a colour.
    bool set_class_colour(std::uint8_t colour_class, colour c);
    void add_word(const std::string& word, std::uint8_t colour_class);

    // Sets the line's colour and replaces its runs: one per word, in its
    // class's colour or the default colour, and one for a comment.
    void colour_line(coloured_line& line) const;

private:
    colour class_colour(std::uint8_t colour_class) const;
    colour word_colour(std::string_view word) const;

    std::map<std::string, std::uint8_t, std::less<>> words_;
    std::map<std::uint8_t, colour> classes_;
};
