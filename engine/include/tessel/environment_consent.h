#pragma once

#include <tessel/tessel_api.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Which environment variables a compile may read. A program names any
// variable with $NAME and its listing carries the value in clear, so a
// program from elsewhere could lift a secret (a token, a cloud key) into a
// file the user then shares: nothing is read without the user's say.
//
// Header-only so that the studio and the tool set it on a compiler across
// the library boundary; the compiler reads it while generating code.
class environment_consent {
public:
    void allow_all() { all_ = true; }
    void allow(const std::vector<std::string>& names) { allowed_.insert(names.begin(), names.end()); }
    bool allows(std::string_view name) const { return all_ || allowed_.contains(name); }

    // The names in `references` that are not allowed, in their order.
    std::vector<std::string> missing(const std::vector<std::string>& references) const
    {
        std::vector<std::string> kept;
        std::copy_if(references.begin(), references.end(), std::back_inserter(kept),
                     [this](std::string_view name) { return !allows(name); });
        return kept;
    }

private:
    bool all_ = false;
    std::set<std::string, std::less<>> allowed_;
};

// The environment variables `source` names ($NAME), each once, in order of
// first appearance; what a compile may read, whether or not the code that
// reads them is generated. Reading stops at the first lexical error: the
// compile stops there too. A bare "$" names no variable and reads nothing.
TESSEL_API std::vector<std::string> environment_references(std::string_view source);

// "A, B": how messages and the listing header list variable names.
inline std::string joined_names(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}
