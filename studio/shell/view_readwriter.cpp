/*
 * Builds file dialog filters; the extension comes without its dot, so "txt" gives "*.txt".
 */
#include "shell/view_readwriter.h"

file_type all_files_filter()
{
    return {L"All Files", L"*.*"};
}

std::vector<file_type> type_file_filters(const std::wstring& description, const std::wstring& extension)
{
    return {all_files_filter(), {description, L"*." + extension}};
}
