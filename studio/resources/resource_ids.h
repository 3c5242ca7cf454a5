#pragma once

// Identifiers of the studio's resources: dialogs, their controls, strings
// and bitmaps.

namespace resource {

// Menus and accelerators
constexpr int main_menu = 110;
constexpr int tab_menu = 114;
constexpr int accelerators = 340;
// The keys a code pane turns into its editing commands.
constexpr int editor_keys = 341;
constexpr int code_menu = 175;

// Strings
constexpr int window_title = 252;
constexpr int window_class = 299;
// The line File > Recent Files shows while it lists no file.
constexpr int no_recent_files_text = 253;

// Bitmaps
constexpr int breakpoint_bitmap = 202;
constexpr int current_line_bitmap = 342;
constexpr int skipped_line_bitmap = 343;

// The Settings dialog and its controls
constexpr int settings_dialog = 154;
constexpr int settings_script_flags = 1024;
constexpr int settings_browse = 1032;
constexpr int settings_repository = 1033;
constexpr int settings_save_script_text = 1034;
constexpr int settings_show_pushdata = 1036;

// The Windows dialog and its controls
constexpr int windows_dialog = 547;
constexpr int windows_activate = 1005;
constexpr int windows_save = 1006;
constexpr int windows_list = 1007;
constexpr int windows_close = 1008;

// The Spend Properties dialog and its controls
constexpr int spend_properties_dialog = 173;
constexpr int spend_unlocking = 1060;
constexpr int spend_locking = 1061;
constexpr int spend_browse_unlocking = 1062;
constexpr int spend_browse_locking = 1063;
constexpr int spend_transaction = 1064;
constexpr int spend_browse_transaction = 1065;
constexpr int spend_input = 1066;
constexpr int spend_amount = 1067;
constexpr int spend_flags = 1068;
constexpr int debug_input_dialog = 174;
constexpr int debug_previous = 1070;
constexpr int debug_amount = 1071;
constexpr int debug_locking = 1072;
constexpr int debug_flags = 1073;
constexpr int debug_spends = 1074;

// The Find and Go to Line dialogs and their controls
constexpr int find_dialog = 176;
constexpr int find_text = 1080;
constexpr int find_match_case = 1081;
constexpr int go_to_line_dialog = 177;
constexpr int go_to_line_number = 1082;

// The application icon
constexpr int application_icon = 280;

// The transaction view's context menu
constexpr int transaction_menu = 170;

// The Sign Transaction dialog and its controls
constexpr int sign_dialog = 171;
constexpr int sign_hash_type = 1040;
constexpr int sign_description = 1041;
constexpr int sign_input = 1042;
constexpr int sign_output = 1043;
constexpr int sign_signature = 1044;
constexpr int sign_button = 1045;
constexpr int sign_result = 1046;
constexpr int sign_key = 1090;
constexpr int sign_show_key = 1091;
constexpr int sign_previous = 1092;
constexpr int sign_amount = 1093;
constexpr int sign_locking = 1094;
constexpr int sign_flags = 1095;
constexpr int sign_insert = 1096;
constexpr int sign_copy = 1097;

// The New Test Key dialog and its controls
constexpr int test_key_dialog = 178;
constexpr int test_key_wif = 1100;
constexpr int test_key_public = 1101;
constexpr int test_key_hash = 1102;

// The Template Keys dialog and its controls
constexpr int keys_for_template_dialog = 179;
constexpr int template_keys_kind = 1110;
constexpr int template_keys_keys = 1111;
constexpr int template_keys_needed = 1112;
constexpr int template_keys_new_key = 1113;

// The Transaction Inputs dialog and its controls
constexpr int inputs_dialog = 172;
constexpr int inputs_txid = 1050;
constexpr int inputs_index = 1051;
constexpr int inputs_script = 1052;
constexpr int inputs_sequence = 1053;

// Menu commands
namespace command {
constexpr int about = 111;
constexpr int open_file = 112;
constexpr int exit_program = 113;
constexpr int save_file = 115;
constexpr int save_file_as = 116;
constexpr int copy_json = 117;
constexpr int paste = 119;
constexpr int sign = 120;
constexpr int close_tab = 121;
constexpr int load_transaction = 123;
constexpr int load_script = 125;
constexpr int create_script = 126;
constexpr int load_tessel = 127;
constexpr int create_tessel = 128;
constexpr int create_p2pk = 129;
constexpr int create_p2pkh = 130;
constexpr int create_multisig = 131;
constexpr int create_op_return = 132;
constexpr int create_other = 133;
constexpr int get_transaction = 134;
constexpr int send_transaction = 135;
constexpr int copy_hex = 136;
constexpr int start_debugging = 142;
constexpr int step_over = 143;
constexpr int step_into = 144;
constexpr int toggle_breakpoint = 145;
constexpr int create_p2sh = 146;
constexpr int close_all_documents = 147;
constexpr int load_spend = 152;
constexpr int settings = 153;
constexpr int create_spend = 155;
constexpr int properties = 156;
constexpr int stop_debugging = 157;
constexpr int fast_execute = 158;
constexpr int compile = 159;
constexpr int show_opcodes = 160;
// The transaction view's context menu
constexpr int add_input = 137;
constexpr int delete_input = 138;
constexpr int add_output = 139;
constexpr int delete_output = 140;
constexpr int link_output_script = 148;
constexpr int link_input_script = 149;
constexpr int unlink_output_script = 150;
constexpr int unlink_input_script = 151;
constexpr int windows = 400;
constexpr int first_window = 402;  // 402 to 411: the first ten tabs
constexpr int window_entries = 10;
// File > Recent Files: the entries, and the grayed line shown when there
// are none.
constexpr int first_recent_file = 420;  // 420 to 435
constexpr int recent_file_entries = 16;
constexpr int no_recent_files = 419;
// Keyboard commands of the main window: Ctrl+W, Ctrl+Tab, Ctrl+Shift+Tab,
// and Shift+F10 or the Menu key for the active view's context menu.
constexpr int close_active_tab = 161;
constexpr int next_tab = 162;
constexpr int previous_tab = 163;
constexpr int view_context_menu = 164;
// Step Back (Shift+F11) in the debugging views.
constexpr int step_back = 165;
// A transaction input's context menu: debug the input as a spend.
constexpr int debug_input = 166;
constexpr int new_test_key = 167;
// The Edit menu of the code views, and their context menu.
constexpr int edit_undo = 180;
constexpr int edit_redo = 181;
constexpr int edit_cut = 182;
constexpr int edit_copy = 183;
constexpr int edit_paste = 184;
constexpr int edit_delete = 185;
constexpr int select_all = 186;
constexpr int find = 187;
constexpr int find_next = 188;
constexpr int find_previous = 189;
constexpr int go_to_line = 190;
}  // namespace command

}  // namespace resource
