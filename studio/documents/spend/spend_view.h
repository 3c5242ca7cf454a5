#pragma once

#include "bitcoin/spend_runner.h"
#include "documents/script/script_view.h"

#include <memory>
#include <optional>
#include <string>

class spend_document;

// The view of a spend: the script view over the spend's listing (the
// unlocking block's lines, a rule, then the locking block's lines), with
// the debugging commands running the whole listing on the document's one
// engine. When a run reaches its end, the status bar gives the spend's
// verdict, as a node would judge the input. The information line names the
// file of the block the caret is in, or the signature check a step made;
// Properties chooses the two files and the transaction the spend is tied
// to, against which signatures and lock times are then checked.
class spend_view : public script_view {
public:
    // REQUIRES a running application (fonts).
    spend_view(view_host& host, std::wstring name, std::shared_ptr<spend_document> doc);

    spend_document& spend() const;
    // Says that the spend opens without the transaction its file names, and
    // why.
    void untied(const std::string& why);
    // The verdict of the last run that reached its end, until the next run
    // starts; empty when there is none.
    const std::wstring& verdict() const { return verdict_; }

    bool command(int id, int code) override;
    void loaded() override;
    bool paint(device_context& dc) override;
    bool key_down(vkey key, key_modifiers modifiers) override;
    bool character(char32_t code, key_modifiers modifiers) override;
    bool left_button_down(int x, int y) override;

protected:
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

    std::optional<spend_block> caret_block_;
    std::wstring verdict_;
};
