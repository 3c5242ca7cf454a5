#pragma once

#include "debugger/spend_session.h"
#include "documents/script/script_view.h"
#include "workbench/spend_listing.h"

#include <memory>
#include <optional>
#include <string>

class spend_document;

// The view of a spend: the script view over the spend's listing (the
// unlocking block's lines, a rule, then the locking block's lines), debugged
// by a spend_session on the document's one engine. When a run reaches its
// end, the status bar gives the spend's verdict, as a node would judge the
// input, and clears it when the run is no longer at its end. The
// information line names the file of the block the caret is in, the
// transaction a run is tied to, or the signature check a step made;
// Properties chooses the two files and the transaction the spend is tied
// to, against which signatures and lock times are then checked. A run uses
// the transaction as an open tab shows it, unsaved changes included, and
// says so.
class spend_view : public script_view {
public:
    // REQUIRES a running application (fonts).
    spend_view(view_host& host, std::wstring name, std::shared_ptr<spend_document> doc);

    spend_document& spend() const;
    spend_session& spend_run() const { return static_cast<spend_session&>(const_cast<spend_view*>(this)->session()); }
    // Says that the spend opens without the transaction its file names, and
    // why.
    void untied(const std::string& why);
    // The verdict of the run at its end; empty while none is.
    std::wstring verdict() const;

    bool command(int id, int code) override;
    void loaded() override;
    bool paint(device_context& dc) override;
    bool key_down(vkey key, key_modifiers modifiers) override;
    bool character(char32_t code, key_modifiers modifiers) override;
    bool left_button_down(int x, int y) override;

protected:
    bool may_start() override;
    void update_commands() override;
    void grey_commands() override;
    // The signature checks a step made against the tied transaction go to
    // the information line.
    void ran(const debug_outcome& outcome, bool with_boxes) override;
    // The verdict, as a node judges the spend's input.
    void run_ended(const debug_outcome& outcome) override;

private:
    void edit_properties();
    // Names the caret's block in the information line when the caret moved
    // into the other block.
    void show_caret_block();

    // Shows the verdict in the status bar, or clears it when the run is
    // not at its end.
    void show_verdict();

    std::optional<spend_block> caret_block_;
    bool showing_verdict_ = false;
};
