/*
 * Converts text between wide strings and UTF-8 through QString, and adds break points to long
 * words.
 */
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

std::wstring breakable(std::wstring_view text, std::size_t longest)
{
    std::wstring out;
    std::size_t run = 0;
    for (const wchar_t c : text) {
        run = c == L' ' || c == L'\n' || c == L'\t' ? 0 : run + 1;
        if (run > longest) {
            out += L'\u200b';
            // The character about to be added starts the new run: with `longest` 3, "abcdefg"
            // breaks after "abc" and "def".
            run = 1;
        }
        out += c;
    }
    return out;
}
