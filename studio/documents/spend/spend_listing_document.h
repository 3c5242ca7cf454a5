#pragma once

#include "debugger/spend_session.h"
#include "editor/multi_line_document.h"
#include "workbench/spend_listing.h"

#include <vector>

class block_lines;
class sourcecode_block;

// A spend's two blocks as one text for the code window and the debugger:
// the unlocking block's lines, then the locking block's, numbered as
// spend_breakpoint_adapter numbers them. Every edit goes to the block that
// owns the line, whose breakpoints move with its lines.
//
// A line inserted at the boundary (just after the last unlocking line)
// joins the unlocking block, so Enter at the end of that line extends the
// unlocking script. Two exceptions: a line put back where the locking
// block's first line was just removed (undo or redo of a join across the
// boundary) goes back to the locking block; and a locking block left with
// no lines gets the next line inserted at the end.
class spend_listing_document : public multi_line_document {
public:
    // Both blocks must outlive the listing.
    spend_listing_document(sourcecode_block& unlocking, sourcecode_block& locking);

    // The number of unlocking lines: the first locking line's row.
    int boundary() const;
    spend_block block_of(int row) const;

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
    struct place {
        block_lines& lines;
        int row;
    };
    place locate(int row) const;

    sourcecode_block& unlocking_;
    sourcecode_block& locking_;
    std::vector<subscription> block_changes_;
    // Locking lines removed from the boundary since the last other edit,
    // which an insert there puts back into the locking block.
    int heads_removed_ = 0;
};

// The listing's text as a spend session reads it, at call time.
class spend_listing_lines : public spend_lines {
public:
    // `listing` must outlive this.
    explicit spend_listing_lines(const spend_listing_document& listing) : listing_(listing) {}

    int line_count() const override { return listing_.line_count(); }
    std::string line_text(int line) const override { return listing_.get_line(line).text; }
    int unlocking_count() const override { return listing_.boundary(); }

private:
    const spend_listing_document& listing_;
};
