/*
 * Keeps one readwriter per document type in a sorted map and answers questions about them by
 * walking that map, which is why lists and searches come out in identifier order. The registry
 * shares ownership of the readwriters and hands out plain pointers, which callers must not delete.
 * Menu commands and file filters are asked of the readwriters on each call, not stored here.
 */
#include "shell/readwriter_registry.h"

#include "shell/view_readwriter.h"

#include <algorithm>

void readwriter_registry::add(std::shared_ptr<view_readwriter> readwriter)
{
    // The readwriter must not be null, since its type name is read at once to form the key.
    const std::wstring type = readwriter->type_name();
    types_[type] = std::move(readwriter);
}

std::vector<view_readwriter*> readwriter_registry::all() const
{
    std::vector<view_readwriter*> readwriters;
    for (const auto& [type, readwriter] : types_)
        readwriters.push_back(readwriter.get());
    return readwriters;
}

std::vector<std::wstring> readwriter_registry::types() const
{
    std::vector<std::wstring> identifiers;
    for (const auto& [type, readwriter] : types_)
        identifiers.push_back(type);
    return identifiers;
}

std::optional<readwriter_registry::command_target> readwriter_registry::target_of(int command_id) const
{
    for (const auto& [type, readwriter] : types_) {
        const view_readwriter::menu_commands commands = readwriter->commands();
        const auto has = [command_id](const std::vector<int>& ids) {
            return std::find(ids.begin(), ids.end(), command_id) != ids.end();
        };
        // The first type listing the command wins. If a type lists it under both open and create,
        // it counts as create.
        if (has(commands.open) || has(commands.create))
            return command_target{readwriter.get(), has(commands.create)};
    }
    return std::nullopt;
}

view_readwriter* readwriter_registry::find(const std::wstring& type) const
{
    const auto it = types_.find(type);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<file_type> readwriter_registry::file_filters(const std::wstring& type) const
{
    const view_readwriter* readwriter = find(type);
    return readwriter ? readwriter->file_filters() : std::vector<file_type>{};
}

std::vector<file_type> readwriter_registry::document_filters(const std::vector<std::wstring>& types) const
{
    std::vector<file_type> filters{{L"All documents", L""}};
    for (const auto& [type, readwriter] : types_) {
        if (std::find(types.begin(), types.end(), type) == types.end())
            continue;
        // own_type_filter counts from one, hence the subtraction. at() throws if a readwriter
        // offers too few filters.
        const file_type& own = readwriter->file_filters().at(own_type_filter - 1);
        // Joins the patterns with spaces. Only "All documents" is in the list at the first match,
        // so no space leads: "*.a" and then "*.b" give "*.a *.b".
        filters.front().pattern += (filters.size() > 1 ? L" " : L"") + own.pattern;
        filters.push_back(own);
    }
    filters.push_back(all_files_filter());
    return filters;
}

std::wstring type_of_path(const std::wstring& path)
{
    // "dir/x.txn" gives "txn". In "a.b/c" a separator follows the last dot, so the result is
    // empty, as it is for a name ending in a dot.
    const auto dot = path.rfind(L'.');
    if (dot == std::wstring::npos || path.find_first_of(L"/\\", dot) != std::wstring::npos)
        return {};
    return path.substr(dot + 1);
}
