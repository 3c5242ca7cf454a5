#include "workbench/opcode_table.h"

#include <string_view>

namespace {

std::string with_op_prefix(std::string_view name)
{
    return name.starts_with("OP_") ? std::string(name) : "OP_" + std::string(name);
}

// `name` and its other form: "OP_DUP" and "DUP", "-1" and "OP_-1".
void add_both_forms(std::map<std::string, opcodetype>& table, std::string_view name, opcodetype value)
{
    const std::string key = with_op_prefix(name);
    table.emplace(key, value);
    table.emplace(key.substr(3), value);
}

}  // namespace

// Each opcode under its printed name and its enum name (OP_1NEGATE beside
// OP_-1, OP_0 beside 0), then the aliases. OP_INVALIDOPCODE marks a byte
// that no script should contain and is no word.
const std::map<std::string, opcodetype>& opcode_table()
{
    static const std::map<std::string, opcodetype> table = [] {
        std::map<std::string, opcodetype> t;
        for (const opcode_info& op : opcode_list) {
            if (op.value == OP_INVALIDOPCODE)
                continue;
            add_both_forms(t, op.name, op.value);
            add_both_forms(t, op.enum_name, op.value);
        }
        for (const opcode_alias& alias : opcode_aliases)
            add_both_forms(t, alias.name, alias.value);
        return t;
    }();
    return table;
}

std::string opcode_word(opcodetype opcode)
{
    return with_op_prefix(opcode_name(opcode));
}
