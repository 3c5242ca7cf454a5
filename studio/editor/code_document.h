#pragma once

#include "editor/multi_line_document.h"
#include "editor/syntax_colourer.h"

#include <functional>
#include <memory>
#include <vector>

// The lines of a code document, each coloured when it is stored. Script
// and Tessel documents keep their text in one.
class code_document : public multi_line_document {
public:
    using char_filter = std::function<bool(char32_t)>;

    code_document(std::shared_ptr<const syntax_colourer> colourer, char_filter accepts);

    // Appends a line while a file is read; colours it.
    void add_line(const std::string& text);
    void reserve(std::size_t lines) { lines_.reserve(lines); }
    // Removes every line.
    void clear();

    bool accepts_char(char32_t c) const override;
    void insert_line(int row, const std::string& text) override;
    bool remove_line(int row) override;
    int line_count() const override;
    line_text get_line(int row) const override;
    const coloured_line& get_coloured_line(int row) const override;
    bool set_line(int row, const std::string& text) override;
    std::vector<int> marked_lines() const override;

private:
    bool exists(int row) const { return row >= 0 && row < line_count(); }
    coloured_line coloured(const std::string& text) const;

    std::shared_ptr<const syntax_colourer> colourer_;
    char_filter accepts_;
    std::vector<coloured_line> lines_;
};

// Printable ASCII, what code text is made of.
bool printable_ascii(char32_t c);
