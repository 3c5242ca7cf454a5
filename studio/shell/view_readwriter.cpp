#include "shell/view_readwriter.h"

std::vector<file_type> type_file_filters(const std::wstring& description, const std::wstring& extension)
{
    return {{L"All Files", L"*.*"}, {description, L"*." + extension}};
}
