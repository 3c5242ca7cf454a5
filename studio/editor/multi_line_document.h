#pragma once

#include "editor/change_listeners.h"
#include "toolkit/colour.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A stretch of a line drawn in one colour.
struct colour_run {
    std::int32_t start;   // column
    std::int32_t length;  // characters
    colour col;
    friend bool operator==(const colour_run&, const colour_run&) = default;
};

// A line of a code document with its colouring.
struct coloured_line {
    std::string text;
    std::vector<colour_run> runs;
};

struct line_text {
    std::string text;
    bool found = false;
};

// The text a multi_line pane shows and edits, one narrow string per line
// and one byte per column. Rows are 0-based.
class multi_line_document {
public:
    virtual ~multi_line_document() = default;

    // Whether a typed character may be inserted.
    virtual bool accepts_char(char32_t c) const = 0;
    // Inserts before `row`; a row equal to line_count appends.
    virtual void insert_line(int row, const std::string& text) = 0;
    // False when the row does not exist.
    virtual bool remove_line(int row) = 0;
    virtual int line_count() const = 0;
    virtual line_text get_line(int row) const = 0;
    // An empty line for a row that does not exist.
    virtual const coloured_line& get_coloured_line(int row) const = 0;
    // Stores and recolours the line; false when the row does not exist.
    virtual bool set_line(int row, const std::string& text) = 0;
    virtual std::vector<int> marked_lines() const = 0;
    // A mark a line carries with it (a breakpoint): removing the line drops
    // it, and undoing the removal puts it back through set_line_mark. A
    // document whose lines carry none keeps these.
    virtual bool line_mark(int /*row*/) const { return false; }
    virtual void set_line_mark(int /*row*/, bool /*marked*/) {}

    // `listener` is called after every change of the text, for as long as
    // the subscription lives; every subscriber hears every change.
    [[nodiscard]] subscription on_change(std::function<void()> listener)
    {
        return listeners_.subscribe(std::move(listener));
    }

protected:
    void changed() const { listeners_.notify(); }

private:
    change_listeners listeners_;
};
