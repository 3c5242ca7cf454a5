#pragma once

#include <cstddef>
#include <functional>
#include <set>

// The lines of a listing that carry a breakpoint: 0-based rows of the code
// editor's text. Documents implement it over their own ordered sets.
class breakpoints {
public:
    virtual ~breakpoints() = default;

    virtual std::size_t count() const = 0;
    virtual void add(unsigned line) = 0;
    virtual void remove(unsigned line) = 0;
    virtual bool contains(unsigned line) const = 0;
};

// Removes the breakpoint when `line` has one, adds it otherwise (F9, or a
// click in the gutter).
void toggle_breakpoint(breakpoints& marks, unsigned line);

// A breakpoint set that tells a listener about every change, so that the
// document it belongs to can mark itself changed.
class breakpoint_set : public breakpoints {
public:
    std::size_t count() const override { return lines_.size(); }
    void add(unsigned line) override;
    void remove(unsigned line) override;
    bool contains(unsigned line) const override { return lines_.count(line) != 0; }

    const std::set<unsigned>& lines() const { return lines_; }
    void clear();
    // After `row` was inserted or removed in the text, the marks below it
    // move with their lines; a removed row's mark goes with it.
    void line_inserted(unsigned row);
    void line_removed(unsigned row);

private:
    // Moves the marks at and after `row` with their lines.
    void shift_from(unsigned row, bool removed);

    std::set<unsigned> lines_;
};
