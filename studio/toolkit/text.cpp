#include "toolkit/text.h"

#include <QString>

std::wstring to_wide(std::string_view narrow)
{
    return QString::fromUtf8(narrow.data(), static_cast<qsizetype>(narrow.size())).toStdWString();
}

std::string to_narrow(std::wstring_view wide)
{
    return QString::fromWCharArray(wide.data(), static_cast<qsizetype>(wide.size())).toStdString();
}
