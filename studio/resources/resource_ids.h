#pragma once

// Identifiers of the studio's resources: dialogs, their controls, strings
// and bitmaps.

namespace resource {

// Strings
constexpr int window_title = 252;
constexpr int window_class = 299;

// Bitmaps
constexpr int breakpoint_bitmap = 202;
constexpr int current_line_bitmap = 342;

// The Settings dialog and its controls
constexpr int settings_dialog = 154;
constexpr int settings_script_flags = 1024;
constexpr int settings_browse = 1032;
constexpr int settings_repository = 1033;
constexpr int settings_save_script_text = 1034;
constexpr int settings_show_pushdata = 1036;

}  // namespace resource
