/*
 * Builds the studio's strings, dialogs, menus, key tables, bitmaps and icon paths in code and
 * hands them out by identifier. Each table is a function-local static map, filled at its first
 * lookup and read-only from then on, so the references handed out stay valid until the program
 * exits. The tables lean on one another in one direction: building the menus reads the string and
 * key tables, so those must not look up a menu in turn, as re-entering a static's initialisation
 * is undefined.
 */
#include "resources/resources.h"

#include "resources/resource_ids.h"

#include <map>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// Also read by main_menu for the grayed line under Recent Files, so the wording of that line is
// kept here alone.
const std::map<int, std::wstring>& string_table()
{
    // Built at the first call, so a lookup made while other statics are being initialised still
    // finds it filled.
    static const std::map<int, std::wstring> table{
        {resource::window_title, L"Tessel Studio"},
        {resource::window_class, L"Tessel Studio"},
        {resource::no_recent_files_text, L"No Recent Files"},
    };
    return table;
}

// Unlike the form dialogs, this one has fixed places: each area is left, top, right, bottom. The
// Cancel button's {252, 155, 302, 169} is 50 wide and 14 high, and leaves 7 to the right and
// bottom edges of the 309 by 176 dialog. A control that grows or moves needs its neighbours and
// the dialog's size adjusted by hand.
dialog_template make_settings_dialog()
{
    using namespace resource;
    // The two check boxes and the script flags start disabled; the repository field, its button,
    // OK and Cancel are what the user can work with as built.
    return {
        settings_dialog,
        L"Settings",
        {309, 176},
        L"MS Shell Dlg",
        8,
        {
            {control_kind::label, static_control_id, L"Repository:", {7, 10, 55, 18}},
            {control_kind::edit, settings_repository, L"", {58, 8, 278, 22}},
            {control_kind::push_button, settings_browse, L"...", {282, 8, 302, 22}},
            {control_kind::check_box, settings_save_script_text, L"Save script text", {58, 30, 200, 40}, style_disabled},
            {control_kind::check_box, settings_show_pushdata, L"Show PUSHDATA", {58, 44, 200, 54}, style_disabled},
            {control_kind::label, static_control_id, L"Script Flags:", {7, 62, 55, 70}},
            // A drop-down list's area is its closed box.
            {control_kind::dropdown_list, settings_script_flags, L"", {58, 60, 178, 74},
             style_disabled | style_sorted},
            {control_kind::default_button, 1, L"OK", {198, 155, 248, 169}},
            {control_kind::push_button, 2, L"Cancel", {252, 155, 302, 169}},
        },
    };
}

// A dialog the platform lays out as a form, in the dialogs' own font.
dialog_template form_dialog(int id, const std::wstring& title, std::vector<control_template> controls)
{
    // The empty size goes with the form layout: the platform works the size out from the controls.
    // In the same way an empty area leaves a control's size to the layout, while {0, 0, 240, 14}
    // asks for a width of at least 240.
    return {id, title, {}, L"MS Shell Dlg", 8, std::move(controls), dialog_layout::form};
}

// Laid out by the platform: each field with its file picker's button.
dialog_template make_spend_properties_dialog()
{
    using namespace resource;
    // The areas give no positions, so the order of this list is what ties controls together: a
    // label stands before its field, and a Browse button right after the field it belongs to.
    // Input and Amount carry style_digits, while Transaction takes a file or hex and stays free
    // text.
    return form_dialog(spend_properties_dialog, L"Spend Properties", {
        {control_kind::label, static_control_id, L"Locking script:", {}},
        {control_kind::edit, spend_locking, L"", {0, 0, 240, 14}},
        {control_kind::push_button, spend_browse_locking, L"Browse...", {}},
        {control_kind::label, static_control_id, L"Unlocking script:", {}},
        {control_kind::edit, spend_unlocking, L"", {0, 0, 240, 14}},
        {control_kind::push_button, spend_browse_unlocking, L"Browse...", {}},
        {control_kind::label, static_control_id,
         L"Tie the spend to a transaction to check its signatures and lock times (optional):", {}},
        {control_kind::label, static_control_id, L"Transaction (file or hex):", {}},
        {control_kind::edit, spend_transaction, L"", {0, 0, 240, 14}},
        {control_kind::push_button, spend_browse_transaction, L"Browse...", {}},
        {control_kind::label, static_control_id, L"Input:", {}},
        {control_kind::edit, spend_input, L"", {0, 0, 40, 14}, style_digits},
        {control_kind::label, static_control_id, L"Amount spent (satoshis):", {}},
        {control_kind::edit, spend_amount, L"", {0, 0, 90, 14}, style_digits},
        {control_kind::label, static_control_id, L"Flags (names, empty for the defaults):", {}},
        {control_kind::edit, spend_flags, L"", {0, 0, 240, 14}},
        {control_kind::default_button, 1, L"OK", {}},
        {control_kind::push_button, 2, L"CANCEL", {}},
    });
}

// Asks for the output that a transaction input spends, because the input itself holds only a
// reference to it. The output can be given as the whole previous transaction or as amount plus
// locking script, so some fields may stay empty and the code that reads them has to accept either
// form.
dialog_template make_debug_input_dialog()
{
    using namespace resource;
    // debug_spends has an identifier of its own and no text, because its text depends on the input
    // being debugged. The fixed labels share static_control_id and cannot be told apart by number.
    return form_dialog(debug_input_dialog, L"Debug Input", {
        // Names the input, and the output it spends.
        {control_kind::label, debug_spends, L"", {0, 0, 270, 8}},
        {control_kind::label, static_control_id,
         L"Give that output: the transaction that holds it, or its amount and locking script.", {}},
        {control_kind::label, static_control_id, L"Previous transaction (hex):", {}},
        {control_kind::edit, debug_previous, L"", {0, 0, 270, 14}},
        {control_kind::label, static_control_id, L"Amount (satoshis):", {}},
        {control_kind::edit, debug_amount, L"", {0, 0, 90, 14}, style_digits},
        {control_kind::label, static_control_id, L"Locking script (hex, or script text):", {}},
        {control_kind::edit, debug_locking, L"", {0, 0, 270, 14}},
        {control_kind::label, static_control_id, L"Flags (without enable_forkid for an older transaction):", {}},
        {control_kind::edit, debug_flags, L"", {0, 0, 270, 14}},
        {control_kind::default_button, 1, L"OK", {}},
        {control_kind::push_button, 2, L"Cancel", {}},
    });
}

// The list is sorted, so a row's position need not match the order of the tabs: a chosen row has
// to be traced to its tab by something other than its index.
dialog_template make_windows_dialog()
{
    using namespace resource;
    // Only the list has an area, 173 by 136; placing the buttons is left to the list_and_buttons
    // layout. OK, number 1, is the way out, and there is no Cancel with number 2 as in the dialogs
    // that edit values.
    return {
        windows_dialog,
        L"Windows",
        {},
        L"MS Shell Dlg",
        8,
        {
            {control_kind::list_box, windows_list, L"", {0, 0, 173, 136}, style_sorted},
            {control_kind::push_button, windows_activate, L"Activate", {}},
            {control_kind::push_button, windows_save, L"Save", {}},
            {control_kind::push_button, windows_close, L"Close Window(s)", {}},
            {control_kind::default_button, 1, L"OK", {}},
        },
        dialog_layout::list_and_buttons,
    };
}

// Laid out by the platform: the areas give the fields' least widths only.
dialog_template make_sign_dialog()
{
    using namespace resource;
    // Sign is the default button, so Enter signs instead of closing; OK keeps number 1 but is an
    // ordinary button. Insert and Copy start disabled, since there is no signature to use before
    // signing. Output and Signature are read-only because the program fills them, not the user.
    // sign_description and sign_result are empty labels with a height of 16, twice that of the
    // one-line label in Debug Input, which leaves room for longer text.
    return form_dialog(sign_dialog, L"Sign Transaction", {
        {control_kind::label, static_control_id, L"SIGHASH flag:", {}},
        {control_kind::dropdown_list, sign_hash_type, L"", {0, 0, 160, 14}},
        {control_kind::label, sign_description, L"", {0, 0, 270, 16}},
        {control_kind::label, static_control_id, L"Input:", {}},
        {control_kind::edit, sign_input, L"", {0, 0, 40, 14}, style_digits},
        {control_kind::label, static_control_id, L"Output:", {}},
        {control_kind::edit, sign_output, L"", {0, 0, 40, 14}, style_read_only},
        {control_kind::label, static_control_id, L"Key (WIF, or 64 hex digits):", {}},
        {control_kind::edit, sign_key, L"", {0, 0, 270, 14}, style_secret},
        {control_kind::check_box, sign_show_key, L"Show the key", {0, 0, 100, 10}},
        {control_kind::label, static_control_id,
         L"The output the input spends: the transaction that holds it, or its amount and locking script.", {}},
        {control_kind::label, static_control_id, L"Previous transaction (hex):", {}},
        {control_kind::edit, sign_previous, L"", {0, 0, 270, 14}},
        {control_kind::label, static_control_id, L"Amount (satoshis):", {}},
        {control_kind::edit, sign_amount, L"", {0, 0, 90, 14}, style_digits},
        {control_kind::label, static_control_id, L"Locking script (hex, or script text):", {}},
        {control_kind::edit, sign_locking, L"", {0, 0, 270, 14}},
        {control_kind::label, static_control_id, L"Flags:", {}},
        {control_kind::edit, sign_flags, L"", {0, 0, 270, 14}},
        {control_kind::label, static_control_id, L"Signature:", {}},
        {control_kind::edit, sign_signature, L"", {0, 0, 270, 14}, style_read_only},
        {control_kind::label, sign_result, L"", {0, 0, 270, 16}},
        {control_kind::default_button, sign_button, L"Sign", {}},
        {control_kind::push_button, sign_insert, L"Insert", {}, style_disabled},
        {control_kind::push_button, sign_copy, L"Copy", {}, style_disabled},
        {control_kind::push_button, 1, L"OK", {}},
    });
}

// Shows one key in three forms that must belong together: the private key as WIF, its public key,
// and the HASH160 of that public key. The dialog takes no input, hence an OK button and no Cancel.
dialog_template make_test_key_dialog()
{
    using namespace resource;
    // The fields are read-only rather than disabled, so their text can still be selected and
    // copied out. The public key gets a width of 340 instead of 270, as it is the longest value:
    // 66 hex digits when compressed, against at most 52 characters of WIF and 40 digits of
    // HASH160.
    return form_dialog(test_key_dialog, L"New Test Key", {
        {control_kind::label, static_control_id,
         L"Whoever sees this key can spend what it locks: use it for tests only. It is not kept.", {}},
        {control_kind::label, static_control_id, L"Private key (WIF):", {}},
        {control_kind::edit, test_key_wif, L"", {0, 0, 270, 14}, style_read_only},
        {control_kind::label, static_control_id, L"Public key:", {}},
        {control_kind::edit, test_key_public, L"", {0, 0, 340, 14}, style_read_only},
        {control_kind::label, static_control_id, L"HASH160:", {}},
        {control_kind::edit, test_key_hash, L"", {0, 0, 270, 14}, style_read_only},
        {control_kind::default_button, 1, L"OK", {}},
    });
}

// The two answers belong together: Signatures needed is the m of "m of n", and n is the number of
// keys typed. For 2 of 3, the user enters three keys separated by spaces and the number 2. An
// empty key field is a valid answer too, so it must not be treated as an error.
dialog_template make_template_keys_dialog()
{
    using namespace resource;
    // template_keys_kind is the one label with its own identifier, since its text has to be set by
    // the code that opens the dialog.
    return form_dialog(keys_for_template_dialog, L"Template Keys", {
        {control_kind::label, template_keys_kind, L"", {0, 0, 270, 8}},
        {control_kind::label, static_control_id, L"Public keys (hex, separated by spaces):", {}},
        {control_kind::edit, template_keys_keys, L"", {0, 0, 270, 14}},
        {control_kind::push_button, template_keys_new_key, L"New Test Key...", {}},
        {control_kind::label, static_control_id, L"Signatures needed (m of n):", {}},
        {control_kind::edit, template_keys_needed, L"", {0, 0, 40, 14}, style_digits},
        {control_kind::label, static_control_id, L"Leave the keys empty to keep the placeholders.", {}},
        {control_kind::default_button, 1, L"OK", {}},
        {control_kind::push_button, 2, L"Cancel", {}},
    });
}

// Transaction ID and Index together name the output being spent; the unlocking script and the
// sequence complete the input, in the order in which a transaction stores them.
dialog_template make_inputs_dialog()
{
    using namespace resource;
    // Index and Sequence are plain edits without style_digits, so whoever reads them has to parse
    // free text.
    return form_dialog(inputs_dialog, L"Transaction Inputs", {
        {control_kind::label, static_control_id, L"Enter source of funds:", {}},
        {control_kind::label, static_control_id, L"Transaction ID:", {}},
        {control_kind::edit, inputs_txid, L"", {0, 0, 270, 14}},
        {control_kind::label, static_control_id, L"Index:", {}},
        {control_kind::edit, inputs_index, L"", {0, 0, 50, 14}},
        {control_kind::label, static_control_id, L"Unlocking Script:", {}},
        {control_kind::edit, inputs_script, L"", {0, 0, 270, 14}},
        {control_kind::label, static_control_id, L"Sequence:", {}},
        {control_kind::edit, inputs_sequence, L"", {0, 0, 50, 14}},
        {control_kind::default_button, 1, L"OK", {}},
        {control_kind::push_button, 2, L"Cancel", {}},
    });
}

// 14 x 14: a red dot with a dark rim on white, white being transparent.
bitmap make_breakpoint_bitmap()
{
    // One string is one row and one letter one pixel, looked up in the colour list after the rows.
    // The rows must all have the same length, 14 here, and each letter used needs a colour. The
    // 'h' pixels put a light spot at the upper left of the dot.
    return bitmap(
        {
            "wwwwwwwwwwwwww",
            "wwwwwddddwwwww",
            "wwwddrrrrddwww",
            "wwdrrrrrrrrdww",
            "wwdrrhhrrrrdww",
            "wdrrhhrrrrrrdw",
            "wdrrhrrrrrrrdw",
            "wdrrrrrrrrrrdw",
            "wdrrrrrrrrrrdw",
            "wwdrrrrrrrrdww",
            "wwdrrrrrrrrdww",
            "wwwddrrrrddwww",
            "wwwwwddddwwwww",
            "wwwwwwwwwwwwww",
        },
        {{'w', rgb(255, 255, 255)}, {'d', rgb(128, 0, 0)}, {'r', rgb(220, 20, 20)}, {'h', rgb(255, 140, 140)}});
}

// 12 x 11: an arrow pointing right with a dark outline, filled with 'y'.
std::vector<std::string_view> arrow_rows()
{
    // The rows mirror each other around the sixth, whose last pixel is the tip. Both arrow bitmaps
    // use them, so a change here shows in both. The views point into string literals, which last
    // for the whole program, so they may leave this function.
    return {
        "wwwwwwkwwwww",
        "wwwwwwkkwwww",
        "wwwwwwkykwww",
        "kkkkkkkyykww",
        "kyyyyyyyyykw",
        "kyyyyyyyyyyk",
        "kyyyyyyyyykw",
        "kkkkkkkyykww",
        "wwwwwwkykwww",
        "wwwwwwkkwwww",
        "wwwwwwkwwwww",
    };
}

// The arrow filled yellow.
bitmap make_current_line_bitmap()
{
    // The colours alone set this arrow apart from the skipped one; the shared rows keep the two
    // the same size and shape.
    return bitmap(arrow_rows(), {{'w', rgb(255, 255, 255)}, {'k', rgb(64, 64, 0)}, {'y', rgb(255, 221, 0)}});
}

// The same arrow hollow, for a line in a branch that is not taken: its
// white inside is drawn transparent.
bitmap make_skipped_line_bitmap()
{
    // 'y' must be exactly the white of 'w', as that is the transparent colour: a slightly
    // different white would be drawn as a filled arrow.
    return bitmap(arrow_rows(), {{'w', rgb(255, 255, 255)}, {'k', rgb(64, 64, 0)}, {'y', rgb(255, 255, 255)}});
}

// The accepting button keeps number 1 whatever its text, Find here and Go in the next dialog, and
// Cancel is 2, the values of IDOK and IDCANCEL in Win32.
dialog_template make_find_dialog()
{
    using namespace resource;
    return form_dialog(find_dialog, L"Find", {
        {control_kind::label, static_control_id, L"Find what:", {}},
        {control_kind::edit, find_text, L"", {0, 0, 160, 14}},
        {control_kind::check_box, find_match_case, L"Match case", {}},
        {control_kind::default_button, 1, L"Find", {}},
        {control_kind::push_button, 2, L"Cancel", {}},
    });
}

// Digits alone do not make a valid line: the field can be left empty, or hold 0 or a number past
// the last line, so the code that reads it has to check the range.
dialog_template make_go_to_line_dialog()
{
    using namespace resource;
    return form_dialog(go_to_line_dialog, L"Go to Line", {
        {control_kind::label, static_control_id, L"Line number:", {}},
        {control_kind::edit, go_to_line_number, L"", {0, 0, 60, 14}, style_digits},
        {control_kind::default_button, 1, L"Go", {}},
        {control_kind::push_button, 2, L"Cancel", {}},
    });
}

// A menu entry whose text names the key that runs it, from the key tables.
menu_template_item with_keys(const std::wstring& text, int command, unsigned flags = item_normal)
{
    // The editor's keys are asked first, then the main window's; an empty answer means the table
    // has no key for the command. Undo is found at once as Ctrl+Z, Find only in the second table
    // as Ctrl+F, and Delete in neither, so it keeps its bare text.
    std::wstring keys = shortcut_text(accelerator_resource(resource::editor_keys), command);
    if (keys.empty())
        keys = shortcut_text(accelerator_resource(resource::accelerators), command);
    // A tab divides an entry's text from its key, as in the handwritten entries of main_menu.
    // Since the key comes from the tables, a changed binding shows up here without touching the
    // text.
    return {keys.empty() ? text : text + L"\t" + keys, command, flags};
}

// The editing entries of the Edit menu and the code panes' context menu.
std::vector<menu_template_item> editing_entries()
{
    using namespace resource::command;
    const menu_template_item separator{L"", 0, item_separator, {}};
    // Nothing is grayed here: the context menu takes the nine rows as they are, while edit_menu
    // grays its own copy.
    return {with_keys(L"&Undo", edit_undo),     with_keys(L"&Redo", edit_redo),  separator,
            with_keys(L"Cu&t", edit_cut),       with_keys(L"&Copy", edit_copy),  with_keys(L"&Paste", edit_paste),
            with_keys(L"&Delete", edit_delete), separator,                       with_keys(L"Select &All", select_all)};
}

std::vector<menu_template_item> edit_menu()
{
    using namespace resource::command;
    // The list comes back by value, so graying it leaves the context menu's entries as they were.
    std::vector<menu_template_item> entries = editing_entries();
    // The flag is added with |= instead of assigned, so a separator keeps item_separator and stays
    // a line. The loop runs before the search entries are appended; those bring item_grayed with
    // them through with_keys.
    for (menu_template_item& entry : entries)
        entry.flags |= item_grayed;
    entries.push_back({L"", 0, item_separator, {}});
    // Each std::pair deduces a const wchar_t pointer and an int, so the four pairs have one type
    // and can form a braced list.
    for (const auto& [text, id] :
         {std::pair{L"&Find...", find}, std::pair{L"Find &Next", find_next}, std::pair{L"Find Pre&vious", find_previous},
          std::pair{L"&Go to Line...", go_to_line}})
        entries.push_back(with_keys(text, id, item_grayed));
    return entries;
}

// The menu bar: its top entries have command 0 and serve only to open their submenus. Outside the
// Edit menu the keys are written by hand after the tab, so a binding changed in
// accelerator_resource has to be changed here as well, for example Ctrl+O for Open.
std::vector<menu_template_item> main_menu()
{
    using namespace resource::command;
    const menu_template_item separator{L"", 0, item_separator, {}};
    // Every entry has a mnemonic of its own in its menu: Alt+E, G is Go to
    // Line. The debugging entries are the same in the Scripts and the
    // Tessel menus; debugger views rename "Start Debugging" and add "Stop
    // Debugging" (see debugger_view).
    const auto debugging_entries = [&separator](std::vector<menu_template_item> before) {
        // The elements of a braced list are const, so each is copied into entry and that copy is
        // then moved into the result.
        for (menu_template_item entry :
             {menu_template_item{L"&Start Debugging\tF5", start_debugging, item_grayed},
              {L"Step &Over\tF10", step_over, item_grayed},
              {L"Step &Into\tF11", step_into, item_grayed},
              {L"Step &Back\tShift+F11", step_back, item_grayed},
              {L"&Toggle Breakpoint\tF9", toggle_breakpoint, item_grayed},
              {L"&Fast Execute\tF8", fast_execute, item_grayed}})
            before.push_back(std::move(entry));
        return before;
    };
    // Six rows of its own come first, then the six debugging ones; the last separator passed in
    // sets the two groups apart.
    std::vector<menu_template_item> scripts = debugging_entries(
        {{L"&Load", load_script}, {L"&Create", create_script}, separator, {L"Load S&pend", load_spend},
         {L"Create Spe&nd", create_spend}, separator});
    scripts.push_back(separator);
    // R is the mnemonic because Load Spend already has P in this menu.
    scripts.push_back({L"P&roperties", properties, item_grayed});
    // Recent Files starts with one grayed line, so its submenu is not empty while no file is
    // listed. File > Close sends close_active_tab, the command of Ctrl+W, and not the close_tab of
    // the context menus.
    return {
        {L"&File", 0, item_normal,
         {{L"&Open\tCtrl+O", open_file},
          {L"&Save\tCtrl+S", save_file},
          {L"Save &As", save_file_as},
          {L"&Close\tCtrl+W", close_active_tab},
          separator,
          {L"Recent &Files", 0, item_normal,
           {{string_table().at(resource::no_recent_files_text), no_recent_files, item_grayed}}},
          separator,
          {L"E&xit", exit_program}}},
        {L"&Edit", 0, item_normal, edit_menu()},
        // Get and Send are not offered yet: greyed, with no keys, so that
        // Ctrl+X stays Cut's.
        {L"&Transactions", 0, item_normal,
         {{L"&Load", load_transaction},
          {L"&Create", 0, item_normal,
           {{L"P2P&K", create_p2pk},
            {L"P2PK&H", create_p2pkh},
            {L"&MultiSig", create_multisig},
            {L"&OP_RETURN", create_op_return},
            {L"P2&SH", create_p2sh},
            separator,
            {L"O&ther", create_other}}},
          {L"New Test &Key...", new_test_key},
          separator,
          {L"&Get", get_transaction, item_grayed},
          {L"S&end", send_transaction, item_grayed}}},
        {L"&Scripts", 0, item_normal, scripts},
        {L"Tesse&l", 0, item_normal,
         debugging_entries({{L"&Load", load_tessel},
                            {L"&Create", create_tessel},
                            separator,
                            {L"Co&mpile\tF7", compile, item_grayed},
                            {L"S&how Opcodes", show_opcodes, item_grayed}})},
        {L"&Window", 0, item_normal,
         {{L"&Settings", settings},
          separator,
          {L"Close &All Documents", close_all_documents},
          {L"&Next Document\tCtrl+Tab", next_tab},
          {L"&Previous Document\tCtrl+Shift+Tab", previous_tab},
          separator}},
        {L"&Help", 0, item_normal, {{L"&About ...", about}}},
    };
}

// Input and Output both use the mnemonics A and D for Add and Delete. They do not clash, because a
// mnemonic counts only within its own submenu.
std::vector<menu_template_item> transaction_menu()
{
    using namespace resource::command;
    const menu_template_item separator{L"", 0, item_separator, {}};
    // A context menu has the shape of a menu bar with one entry: the titled outer entry has
    // command 0 and holds the real entries as its submenu. The code and tab menus are built alike,
    // so code that shows one has to go one level down.
    return {{L"Transaction", 0, item_normal,
             {{L"&Save", save_file},
              {L"Save &As", save_file_as},
              {L"&Close", close_tab},
              separator,
              {L"&Input", 0, item_normal, {{L"&Add", add_input}, {L"&Delete", delete_input}}},
              {L"&Output", 0, item_normal, {{L"&Add", add_output}, {L"&Delete", delete_output}}},
              {L"Si&gn", sign},
              separator,
              {L"Copy - &JSON", copy_json},
              {L"Copy - He&x", copy_hex},
              {L"&Paste", paste}}}};
}

std::vector<menu_template_item> code_menu()
{
    // These are the first nine rows of the Edit menu, here not grayed, and without the Find and Go
    // to Line entries.
    return {{L"Code", 0, item_normal, editing_entries()}};
}

// save_file is also the command of File > Save and Ctrl+S, so its handler cannot tell from the
// command alone where it came from.
std::vector<menu_template_item> tab_menu()
{
    using namespace resource::command;
    return {{L"Tab", 0, item_normal, {{L"&Save", save_file}, {L"&Close", close_tab}}}};
}

}  // namespace

std::shared_ptr<menu> load_menu(int id)
{
    // Filling this table also fills the key and string tables, through with_keys and main_menu.
    // The identifiers are written with resource:: because a using directive would make main_menu
    // ambiguous with the builder function of that name.
    static const std::map<int, std::vector<menu_template_item>> table{
        {resource::main_menu, main_menu()},
        {resource::tab_menu, tab_menu()},
        {resource::transaction_menu, transaction_menu()},
        {resource::code_menu, code_menu()},
    };
    return std::make_shared<menu>(table.at(id));
}

// A command may have several keys, such as edit_redo with Ctrl+Y and Ctrl+Shift+Z, but a key with
// its modifiers stands for one command across both tables. Keep it so when adding one, or the key
// would mean different things in a code pane and in the main window.
const accelerator_table& accelerator_resource(int id)
{
    using namespace resource::command;
    // An entry gives either a virtual key or, with vkey::none, a character. About goes by the
    // character, '/' or '?', since the key that types these depends on the keyboard layout. The
    // modifiers are part of the binding: F11 steps into and Shift+F11 steps back, so a match that
    // ignored Shift would run the wrong command.
    static const std::map<int, accelerator_table> table{
        {resource::accelerators,
         {
             {vkey::none, U'/', alt_held, about},
             {vkey::none, U'?', alt_held, about},
             {vkey::f5, 0, no_modifiers, start_debugging},
             {vkey::f6, 0, no_modifiers, stop_debugging},
             {vkey::f7, 0, no_modifiers, compile},
             {vkey::f8, 0, no_modifiers, fast_execute},
             {vkey::f9, 0, no_modifiers, toggle_breakpoint},
             {vkey::f10, 0, no_modifiers, step_over},
             {vkey::f11, 0, no_modifiers, step_into},
             {letter_key('O'), 0, control_held, open_file},
             {letter_key('S'), 0, control_held, save_file},
             {letter_key('W'), 0, control_held, close_active_tab},
             {vkey::tab, 0, control_held, next_tab},
             {vkey::tab, 0, control_held | shift_held, previous_tab},
             {vkey::f10, 0, shift_held, view_context_menu},
             {vkey::menu, 0, no_modifiers, view_context_menu},
             {vkey::f11, 0, shift_held, step_back},
             {letter_key('F'), 0, control_held, find},
             {vkey::f3, 0, no_modifiers, find_next},
             {vkey::f3, 0, shift_held, find_previous},
             {letter_key('L'), 0, control_held, go_to_line},
         }},
        // Typed into a code pane, these keys arrive as control characters;
        // the pane reads them back as the letter with Ctrl held.
        {resource::editor_keys,
         {
             {letter_key('Z'), 0, control_held, edit_undo},
             {letter_key('Y'), 0, control_held, edit_redo},
             {letter_key('Z'), 0, control_held | shift_held, edit_redo},
             {letter_key('X'), 0, control_held, edit_cut},
             {letter_key('C'), 0, control_held, edit_copy},
             {letter_key('V'), 0, control_held, edit_paste},
             {letter_key('A'), 0, control_held, select_all},
         }},
    };
    return table.at(id);
}

const std::wstring& load_string(int id)
{
    return string_table().at(id);
}

const std::string& icon_path(int id)
{
    // The leading ":/" marks a path among the embedded files, not one on disk.
    static const std::map<int, std::string> table{{resource::application_icon, ":/tessel/tessel-studio.png"}};
    return table.at(id);
}

// The ten templates are built together at the first lookup and then shared, so texts and states
// that vary belong on the opened dialog's controls, not in the const template.
const dialog_template& dialog_resource(int id)
{
    // A new builder has no effect until it has a row here; without one, its identifier makes at()
    // throw.
    static const std::map<int, dialog_template> table{
        {resource::settings_dialog, make_settings_dialog()},
        {resource::windows_dialog, make_windows_dialog()},
        {resource::sign_dialog, make_sign_dialog()},
        {resource::test_key_dialog, make_test_key_dialog()},
        {resource::keys_for_template_dialog, make_template_keys_dialog()},
        {resource::inputs_dialog, make_inputs_dialog()},
        {resource::spend_properties_dialog, make_spend_properties_dialog()},
        {resource::debug_input_dialog, make_debug_input_dialog()},
        {resource::find_dialog, make_find_dialog()},
        {resource::go_to_line_dialog, make_go_to_line_dialog()},
    };
    return table.at(id);
}

const bitmap& bitmap_resource(int id)
{
    // The local static puts off the drawing until a bitmap is asked for. A table at namespace
    // scope would be built before main, when no application is running yet.
    static const std::map<int, bitmap> table{
        {resource::breakpoint_bitmap, make_breakpoint_bitmap()},
        {resource::current_line_bitmap, make_current_line_bitmap()},
        {resource::skipped_line_bitmap, make_skipped_line_bitmap()},
    };
    return table.at(id);
}
