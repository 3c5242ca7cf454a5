#include "bitcoin/opcode_table.h"

#include <string_view>

namespace {

// 0 is written as a number, and OP_INVALIDOPCODE marks a byte that no script
// should contain: neither is a word of the notation.
bool is_notation_word(const opcode_info& op)
{
    return op.value != OP_0 && op.value != OP_INVALIDOPCODE;
}

}  // namespace

const std::map<std::string, opcodetype>& opcode_table()
{
    static const std::map<std::string, opcodetype> table = [] {
        std::map<std::string, opcodetype> t;
        for (const opcode_info& op : opcode_list) {
            if (!is_notation_word(op))
                continue;
            const std::string key = op.name.starts_with("OP_") ? std::string(op.name) : "OP_" + std::string(op.name);
            t.emplace(key, op.value);
            t.emplace(key.substr(3), op.value);
        }
        return t;
    }();
    return table;
}
