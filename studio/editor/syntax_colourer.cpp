/*
 * Splits a line into words and an optional trailing comment and stores each as a coloured run.
 * Colours are reached in two steps, word to class and class to colour, so a class may get its
 * colour before or after the words that use it. Runs hold the colour itself, so a line coloured
 * earlier keeps its old colours until colour_line runs on it again.
 */
#include "editor/syntax_colourer.h"


bool syntax_colourer::set_class_colour(std::uint8_t colour_class, colour c)
{
    return classes_.emplace(colour_class, c).second;
}

void syntax_colourer::add_word(const std::string& word, std::uint8_t colour_class)
{
    // A word added twice takes the later class, whereas set_class_colour keeps the first colour.
    words_[word] = colour_class;
}

colour syntax_colourer::class_colour(std::uint8_t colour_class) const
{
    const auto it = classes_.find(colour_class);
    return it == classes_.end() ? default_colour : it->second;
}

colour syntax_colourer::word_colour(std::string_view word) const
{
    const auto it = words_.find(word);
    return it == words_.end() ? default_colour : class_colour(it->second);
}

void syntax_colourer::colour_line(coloured_line& line) const
{
    // Runs are gathered first so the line keeps exactly the room it needs:
    // a million-line document holds one run list per line.
    thread_local std::vector<colour_run> runs;
    runs.clear();
    const std::string& text = line.text;
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t word_start = -1;
    // Closes the open word, if there is one: "ab c#d" gives words {0,2} and {3,1}, then the
    // comment {4,2}.
    const auto end_word = [&](std::int32_t end) {
        if (word_start < 0)
            return;
        const std::string_view word(text.data() + word_start, static_cast<std::size_t>(end - word_start));
        runs.push_back({word_start, end - word_start, word_colour(word)});
        word_start = -1;
    };
    bool comment = false;
    for (std::int32_t i = 0; i < length && !comment; ++i) {
        const char c = text[static_cast<std::size_t>(i)];
        if (c == '#') {
            end_word(i);
            runs.push_back({i, length - i, class_colour(comment_class)});
            comment = true;
        } else if (c == ' ' || c == '\t' || c == '\n')
            end_word(i);
        else if (word_start < 0)
            word_start = i;
    }
    // A word that reaches the end of the line has no separator to close it.
    if (!comment)
        end_word(length);
    line.runs = std::vector<colour_run>(runs.begin(), runs.end());
}
