#pragma once

#include "editor/multi_line_document.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class script_element;
class Tessel_program;

// What a Tessel code window shows: the document's source lines and, while
// opcodes are shown, under each line one row for every run of elements its
// statements generated (a loop's body has one per pass), written as the
// listing writes them, in a muted colour. Opcode rows are not text: while
// they are shown nothing can be edited, and nothing of them is saved. Its
// listeners hear of every change of the rows: the source's, and opcodes
// shown or hidden.
class Tessel_display_lines : public multi_line_document {
public:
    static constexpr colour opcode_colour = rgb(128, 128, 128);

    // `source` holds the document's lines; they are forwarded untouched
    // while no opcodes are shown.
    explicit Tessel_display_lines(std::shared_ptr<multi_line_document> source);

    // Shows under each line the elements of `program`, whose texts are
    // `elements` (the compilation it was built from).
    void show_opcodes(const Tessel_program& program, const std::vector<script_element>& elements);
    void hide_opcodes();
    bool showing_opcodes() const { return showing_; }

    // The display row of a source line, and the source line a display row
    // shows or stands under.
    int display_row(int source_line) const;
    int source_line(int display_row) const;
    bool is_source_row(int display_row) const;
    // The opcode row that holds `element`, or nothing when none is shown.
    std::optional<int> element_row(std::size_t element) const;

    bool accepts_char(char32_t c) const override;
    void insert_line(int row, const std::string& text) override;
    bool remove_line(int row) override;
    int line_count() const override;
    line_text get_line(int row) const override;
    const coloured_line& get_coloured_line(int row) const override;
    bool set_line(int row, const std::string& text) override;
    std::vector<int> marked_lines() const override { return {}; }
    bool line_mark(int row) const override;
    void set_line_mark(int row, bool marked) override;

private:
    struct display_entry {
        int source_line;
        int opcodes;  // index into opcode_lines_, or -1 for the source line itself
    };

    std::shared_ptr<multi_line_document> source_;
    bool showing_ = false;
    std::vector<display_entry> rows_;
    std::vector<coloured_line> opcode_lines_;
    std::vector<std::size_t> opcode_first_;  // first element of each opcode row, ascending
    std::vector<int> opcode_row_;            // display row of each opcode row
    std::vector<int> source_row_;            // display row of each source line
    coloured_line empty_;
    subscription source_changes_;
};
