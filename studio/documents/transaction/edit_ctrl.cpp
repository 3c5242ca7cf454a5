/*
 * Runs a one-line text field drawn inside an owner window, which passes it painting, focus, keys
 * and clicks. The text holds one byte per column, and the caret is kept as the first visible
 * character plus a column, so scrolling and moving change one or the other. A selection lies
 * between anchor_ and the caret. Typing and pasting go through the accept_char hook and the length
 * limit, and each change ends by invalidating the field's rectangle.
 */
#include "documents/transaction/edit_ctrl.h"

#include "toolkit/clipboard.h"
#include "toolkit/device_context.h"
#include "toolkit/window.h"

#include <algorithm>
#include <climits>

namespace {

// The code points of UTF-8 text; a malformed byte stands for itself.
std::u32string code_points(const std::string& text)
{
    std::u32string result;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow: 0xC3 has one, 0xE2 two, 0xF0 three.
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // The mask keeps the lead byte's own value bits. For C3 A9, 0xC3 & 0x1F is 3, and the loop
        // makes it (3 << 6) | 0x29 = 0xE9.
        char32_t c = extra ? lead & (0x3F >> extra) : lead;
        std::size_t j = 1;
        for (; j <= static_cast<std::size_t>(extra) && i + j < text.size() &&
               (static_cast<unsigned char>(text[i + j]) & 0xC0) == 0x80;
             ++j)
            c = (c << 6) | (static_cast<unsigned char>(text[i + j]) & 0x3F);
        // A sequence cut short gives its lead byte alone, and reading goes on at the very next
        // byte, so valid text after it is not swallowed.
        if (j != static_cast<std::size_t>(extra) + 1) {
            c = lead;
            j = 1;
        }
        result += c;
        i += j;
    }
    return result;
}

}  // namespace

// The default hooks show the text as stored, accept every commit, take printable ASCII and put a
// space for a refused pasted character. The display_text default holds this, so it is valid only
// while the object stays where it is.
edit_ctrl::edit_ctrl(window& owner)
    : display_text([this] { return text_; }),
      commit_text([](const std::string&) { return outcome::success(); }),
      post_check([] { return outcome::success(); }),
      accept_char([](char32_t c, const std::string&, int) { return c >= 32 && c <= 126; }),
      substitute_char([](char32_t) { return U' '; }),
      owner_(owner),
      text_colour_(system_colour_value(system_colour::button_text)),
      background_colour_(system_colour_value(system_colour::button_face))
{
}

edit_ctrl::~edit_ctrl()
{
    // The same condition as in set_focus, so only a caret that was created is destroyed.
    if (focused_ && editable_)
        owner_.destroy_caret();
}

void edit_ctrl::set_text(const std::string& text)
{
    text_ = text;
    // The anchor may lie past the end of the new text. The caret keeps its index where it can:
    // from 7, a text of 3 characters pulls it back to 3.
    anchor_.reset();
    set_caret_index(std::min(caret_index(), static_cast<int>(text_.size())));
    repaint();
}

void edit_ctrl::measure(const font& f)
{
    // At least 1, because the width is used as a divisor and 0 stands for not yet measured.
    char_width_ = std::max(1, f.metrics().average_char_width);
}

int edit_ctrl::visible_chars() const
{
    // Until the width is known every character counts as visible.
    // The caret may stand after the last visible character, inside the
    // margin on the right.
    return char_width_ > 0 ? std::max(1, (rect_.width() - 2 * text_margin) / char_width_) : INT_MAX;
}

std::optional<std::pair<int, int>> edit_ctrl::selection() const
{
    // An anchor on the caret counts as no selection, so a returned range is never empty. It is in
    // ascending order whichever way the user selected.
    if (!anchor_ || *anchor_ == caret_index())
        return std::nullopt;
    return std::minmax(*anchor_, caret_index());
}

void edit_ctrl::repaint()
{
    owner_.invalidate(rect_);
}

void edit_ctrl::place_caret()
{
    if (focused_ && editable_)
        owner_.set_caret_position(rect_.left + text_margin + caret_column_ * char_width_, rect_.top + text_margin);
}

// Puts the caret at a text index, scrolling as little as needed to show it.
void edit_ctrl::set_caret_index(int index)
{
    // With 10 visible characters and the view at 0, index 14 scrolls to 4 and gives column 10,
    // just after the last visible character. Going on to index 2 scrolls to 2 and gives column 0.
    const int visible = std::max(1, visible_chars());
    if (index < first_visible_)
        first_visible_ = index;
    else if (index - first_visible_ > visible)
        first_visible_ = index - visible;
    caret_column_ = index - first_visible_;
    place_caret();
}

bool edit_ctrl::paint(device_context& dc)
{
    if (char_width_ == 0)
        char_width_ = std::max(1, dc.metrics().average_char_width);
    dc.rectangle(rect_, brush{background_colour_});
    dc.set_clip(rect_);
    dc.set_background_transparent(true);
    const int x = rect_.left + text_margin;
    const int y = rect_.top + text_margin;
    // substr throws when its start is past the end of the text, so the start is capped at the
    // text's size.
    const std::string_view shown =
        std::string_view(text_).substr(std::min<std::size_t>(static_cast<std::size_t>(first_visible_), text_.size()),
                                       static_cast<std::size_t>(std::max(0, visible_chars())));
    dc.set_text_colour(text_colour_);
    dc.text_out(x, y, shown);
    // The selected part is drawn again over the plain text, in visible columns. With the view at
    // 4, ten characters shown and a selection from 2 to 8, columns 0 to 4 are painted; a selection
    // scrolled out of sight leaves from >= to and is skipped.
    if (const auto range = selection()) {
        const int from = std::max(range->first, first_visible_) - first_visible_;
        const int to = std::min(range->second - first_visible_, static_cast<int>(shown.size()));
        if (from < to) {
            const int height = dc.metrics().height;
            dc.fill_rect({x + from * char_width_, y, x + to * char_width_, y + height},
                         brush{system_colour_value(system_colour::highlight)});
            dc.set_text_colour(system_colour_value(system_colour::highlight_text));
            dc.text_out(x + from * char_width_, y,
                        shown.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
        }
    }
    dc.remove_clip();
    return true;
}

bool edit_ctrl::set_focus(message_target*)
{
    focused_ = true;
    if (editable_) {
        owner_.create_caret(caret_width, caret_height);
        owner_.show_caret();
        place_caret();
    }
    return true;
}

bool edit_ctrl::kill_focus(message_target*)
{
    // Tested before focused_ is cleared, so a second call does not destroy a caret created by
    // someone else in between.
    if (focused_ && editable_)
        owner_.destroy_caret();
    focused_ = false;
    return true;
}

// Moves the caret without touching anchor_, so the caller decides whether a selection grows or
// ends.
void edit_ctrl::move(vkey key)
{
    const int length = static_cast<int>(text_.size());
    const int visible = std::max(1, visible_chars());
    switch (key) {
    case vkey::home:
        first_visible_ = 0;
        caret_column_ = 0;
        break;
    case vkey::end:
        // With 25 characters and 10 visible, the view starts at 15 and the caret gets column 10,
        // after the last character.
        first_visible_ = std::max(0, length - visible);
        caret_column_ = length - first_visible_;
        break;
    case vkey::left:
        // The caret moves within the view first, and the text scrolls only when it is at the edge.
        // At the start of the text nothing happens.
        if (caret_column_ > 0)
            --caret_column_;
        else if (first_visible_ > 0)
            --first_visible_;
        break;
    case vkey::right:
        if (caret_index() < length) {
            if (caret_column_ < visible)
                ++caret_column_;
            else
                ++first_visible_;
        }
        break;
    default:
        break;
    }
    place_caret();
}

bool edit_ctrl::key_down(vkey key, key_modifiers modifiers)
{
    if (!editable_)
        return false;
    switch (key) {
    case vkey::home:
    case vkey::end:
    case vkey::left:
    case vkey::right:
        // This must precede move(): Shift sets the anchor where the caret still stands. A
        // selection in progress keeps its anchor, so only its caret end moves; without Shift it is
        // dropped.
        if (!(modifiers & shift_held))
            anchor_.reset();
        else if (!anchor_ || *anchor_ == caret_index())
            anchor_ = caret_index();
        move(key);
        break;
    case vkey::del:
        if (!delete_selection())
            delete_at_caret();
        break;
    default:
        return false;
    }
    repaint();
    return true;
}

void edit_ctrl::delete_at_caret()
{
    if (caret_index() < static_cast<int>(text_.size()))
        text_.erase(static_cast<std::size_t>(caret_index()), 1);
}

bool edit_ctrl::delete_selection()
{
    const auto range = selection();
    if (!range)
        return false;
    text_.erase(static_cast<std::size_t>(range->first), static_cast<std::size_t>(range->second - range->first));
    anchor_.reset();
    // The caret may have stood at the far end of the removed text, so it goes to the start of the
    // gap, which is still a valid index.
    set_caret_index(range->first);
    return true;
}

bool edit_ctrl::character(char32_t code, key_modifiers)
{
    switch (code) {
    case char_code::tab:
    case char_code::enter:
    case char_code::escape:
        return false;  // the owner moves between cells or ends editing
    case char_code::ctrl_c:
        copy();
        return true;
    case char_code::ctrl_a:
        select_all();
        return true;
    default:
        break;
    }
    // Copy and select all are handled above this test, so they work in a read-only field too; what
    // follows changes the text.
    if (!editable_)
        return false;
    if (code == char_code::backspace) {
        if (!delete_selection() && caret_index() > 0) {
            // Stepping left and then deleting at the caret removes the character before it, and
            // move() scrolls if the caret was at the left edge.
            move(vkey::left);
            delete_at_caret();
        }
    } else if (code == char_code::ctrl_x) {
        // Without a selection copy() would take the whole text, so a cut needs this test to do
        // nothing then.
        if (selection()) {
            copy();
            delete_selection();
        }
    } else if (code == char_code::ctrl_v) {
        paste();
    } else if (code >= 0x20 && code < 0x7F) {
        // A typed character takes the place of the selection (Ctrl+A, then
        // the new value).
        if (selection() && accept_char(code, text_, selection()->first))
            delete_selection();
        // Measured after the selection is gone, so a full field can still be typed over. A limit
        // of 0 or less means any length.
        const bool room = max_length_ <= 0 || static_cast<int>(text_.size()) < max_length_;
        if (room && accept_char(code, text_, caret_index())) {
            text_.insert(static_cast<std::size_t>(caret_index()), 1, static_cast<char>(code));
            anchor_.reset();
            move(vkey::right);
        }
    } else {
        return false;
    }
    repaint();
    return true;
}

void edit_ctrl::copy() const
{
    // With nothing selected the whole text is copied.
    const auto range = selection().value_or(std::pair{0, static_cast<int>(text_.size())});
    clipboard::set_text(
        text_.substr(static_cast<std::size_t>(range.first), static_cast<std::size_t>(range.second - range.first)));
}

void edit_ctrl::select_all()
{
    // The caret goes to the end and the anchor to the start, so a long text scrolls to its end.
    set_caret_index(static_cast<int>(text_.size()));
    anchor_ = 0;
    repaint();
}

void edit_ctrl::paste()
{
    const std::optional<std::string> pasted = clipboard::text();
    delete_selection();
    if (pasted) {
        int at = caret_index();
        for (char32_t c : code_points(*pasted)) {
            // A paste that is too long is cut, not refused: with a limit of 8 and 6 characters
            // present, the first two go in.
            if (max_length_ > 0 && static_cast<int>(text_.size()) >= max_length_)
                break;
            // The hook sees the text with the characters already inserted, so a rule that depends
            // on the whole text judges each one in turn. With the default hooks a line break
            // between "12" and "34" gives "12 34".
            if (!accept_char(c, text_, at))
                c = substitute_char(c);
            // One byte per column: what is still not ASCII is left out.
            if (c >= 0x80)
                continue;
            text_.insert(static_cast<std::size_t>(at), 1, static_cast<char>(c));
            ++at;
        }
        // Set once after the loop, so the view scrolls a single time to the end of the pasted
        // text.
        set_caret_index(at);
    }
    anchor_.reset();
    repaint();
}

bool edit_ctrl::left_button_down(int x, int y)
{
    // A click outside is left to the caller, and caret and selection stay.
    if (!rect_.contains({x, y}))
        return false;
    const int column = char_width_ > 0 ? (x - rect_.left) / char_width_ : 0;
    // A click to the right of the text puts the caret after its last character: with 12 characters
    // and the view at 4, the largest column is 8.
    caret_column_ = std::clamp(column, 0, static_cast<int>(text_.size()) - first_visible_);
    anchor_.reset();
    place_caret();
    repaint();
    return true;
}
