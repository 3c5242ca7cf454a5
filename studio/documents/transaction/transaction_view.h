#pragma once

#include "documents/transaction/transaction_editor.h"
#include "documents/transaction/edit_ctrl.h"
#include "shell/view.h"
#include "workbench/txn_file.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class menu;

// One transaction as a grid of labelled cells edited in place: the view of
// a transaction_editor, which holds the document, lays out the grid and
// says what each cell shows and takes. The view keeps the cells on screen,
// the focus, scrolling, input and painting, and asks the user what an
// operation needs. Typed text reaches the transaction when a cell is
// committed (Return, a save, or before Add and Delete rebuild the grid).
// Script cells can be linked to .script files, whose scripts replace the
// transaction's when the .txn file is read.
//
// The view is the one focus pane it gives the host and passes the focus on
// to its current cell, so Tab can move between cells without the host's
// help and thousands of cells cost the host nothing.
class transaction_view : public view {
public:
    // The background of linked script cells.
    static constexpr colour linked_colour = rgb(0x70, 0x80, 0x90);

    transaction_view(view_host& host, std::wstring name, CMutableTransaction tx);

    const CMutableTransaction& transaction() const { return editor_.transaction(); }
    const txn_script_overrides& links() const { return editor_.links(); }
    // A file was read into the view: its transaction and links replace the
    // document's.
    void replace_document(txn_file doc);

    // The grid as built last.
    const transaction_grid& grid() const { return editor_.grid(); }
    int cell_count() const { return static_cast<int>(cells_.size()); }
    edit_ctrl& cell(int index) { return *cells_.at(static_cast<std::size_t>(index)).ctrl; }
    // The cell under a point of the owner window, if any.
    std::optional<int> cell_at(point p) const;
    // The cell that takes typing, if any.
    std::optional<int> current_cell() const { return current_; }
    int row_height() const { return row_height_; }
    int scroll_offset() const { return scroll_; }
    // Scrolls as little as needed to show a grid row.
    void scroll_into_view(int index);

    // Commits, in grid order, every cell whose text was typed; the first
    // failure stops and is returned (its message names the cell), and that
    // cell becomes the current one.
    outcome update_data() override;
    validation validate() override;

    void deactivate() override;
    void prepare_dc(device_context& dc) override;
    void loaded() override;
    void set_rect(const rect& r) override;

    bool paint(device_context& dc) override;
    bool left_button_down(int x, int y) override;
    bool context_menu(int x, int y) override;
    point context_menu_point() const override;
    bool key_down(vkey key, key_modifiers modifiers) override;
    bool character(char32_t code, key_modifiers modifiers) override;
    bool mouse_wheel(int delta, int x, int y) override;
    bool set_focus(message_target* previous) override;
    bool kill_focus(message_target* next) override;
    bool command(int id, int code) override;

private:
    struct grid_cell {
        std::unique_ptr<edit_ctrl> ctrl;
        std::string shown;  // the text as last shown or committed
    };

    void activate();
    void rebuild();
    // A new cell at the end of the grid, for the editor's row `row`.
    void add_cell(int row);
    void place_cells();
    void show_linked(const link_key& key, bool linked);
    void refresh_txid();
    // The status bar names the first rule of the whole transaction that a
    // node would refuse it by, as tessel verify does; empty when none.
    void show_rules();
    outcome commit_cell(int index);
    // Commits typing before the grid is rebuilt; says why when it cannot.
    bool commit_before_rebuild();
    void after_change();

    // Context menu and its commands. `row` is the grid row that was
    // clicked, if any.
    void show_context_menu(point at, std::optional<int> row);
    void run_command(int id, std::optional<int> row);
    void add_input_row();
    void add_output_row();
    void delete_row(transaction_grid::section part, std::optional<int> row);
    void link_script(const link_key& key);
    void unlink_script(const link_key& key);
    void copy(bool json);
    void paste_transaction();
    // The Edit menu's Copy, Paste and Select All (and their keys): in the
    // current cell; without one, Copy takes the transaction as JSON and
    // Paste replaces it with the one on the clipboard. A read-only cell
    // pastes the transaction too.
    void edit_command(int id);
    void run_sign_dialog(std::optional<int> row);
    void show_message(const std::string& text);

    // Focus and scrolling.
    void set_current(std::optional<int> index);
    void move_current(int step);
    void scroll_to(int offset);
    void refresh_caret();
    int max_scroll() const;
    int grid_top() const;
    std::optional<int> row_at(point p) const;

    transaction_editor editor_;
    std::vector<grid_cell> cells_;
    std::optional<int> current_;
    bool focused_ = false;
    bool pane_registered_ = false;
    // Geometry, from the "Dflt" font: column edges, row height, character
    // width, and how far the grid is scrolled up.
    int x0_ = 0, x1_ = 0, x2_ = 0, x3_ = 0;
    int row_height_ = 0;
    int char_width_ = 0;
    int scroll_ = 0;
};
