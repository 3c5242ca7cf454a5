/*
 * Shows the recent paths as menu entries and turns a chosen command back into its path. The list
 * itself lives in the shared settings; note() and forget() change it there, then changed()
 * rebuilds the submenu and saves. An entry's command is its position in the list, so the submenu
 * has to be rebuilt after each change or a command would open the wrong path.
 */
#include "shell/recent_files_menu.h"

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "shell/configuration.h"
#include "shell/app_settings.h"
#include "toolkit/menu.h"

namespace {

namespace command = resource::command;

static_assert(recent_files::limit <= command::recent_file_entries, "each recent file needs a command");

}  // namespace

recent_files_menu::recent_files_menu(menu& submenu, app_settings& settings, const configuration& config)
    : submenu_(submenu), settings_(settings), config_(config)
{
    rebuild();
}

void recent_files_menu::note(const std::wstring& path)
{
    settings_.recent.add(path);
    changed();
}

void recent_files_menu::forget(const std::wstring& path)
{
    settings_.recent.remove(path);
    changed();
}

std::optional<std::wstring> recent_files_menu::path_of(int command) const
{
    // The third entry has command first_recent_file + 2 and so index 2. Ids below the range give a
    // negative index, which is rejected before the cast to unsigned.
    const int index = command - command::first_recent_file;
    if (index < 0 || static_cast<std::size_t>(index) >= settings_.recent.paths().size())
        return std::nullopt;
    return settings_.recent.paths()[static_cast<std::size_t>(index)];
}

void recent_files_menu::changed()
{
    rebuild();
    // A failure is reported when the studio saves its settings on the way
    // out.
    config_.save(settings_);
}

void recent_files_menu::rebuild()
{
    // Takes the first item until none is left, which also removes the grayed placeholder of an
    // empty list.
    while (submenu_.item_count() > 0)
        submenu_.remove(submenu_.item(0).id);
    if (settings_.recent.paths().empty()) {
        submenu_.append(command::no_recent_files, load_string(resource::no_recent_files_text), item_grayed);
        return;
    }
    for (std::size_t i = 0; i < settings_.recent.paths().size(); ++i)
        submenu_.append(command::first_recent_file + static_cast<int>(i),
                        numbered_menu_text(i, settings_.recent.paths()[i]));
}
