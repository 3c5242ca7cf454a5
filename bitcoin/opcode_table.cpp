#include "bitcoin/opcode_table.h"

#include <string_view>

const std::map<std::string, opcodetype>& opcode_table()
{
    static const std::map<std::string, opcodetype> table = [] {
        std::map<std::string, opcodetype> t;
        for (unsigned op = OP_PUSHDATA1; op <= OP_NOP10; ++op) {
            const std::string_view name = opcode_name(op);
            if (name == "OP_UNKNOWN")
                continue;
            const std::string key = name.starts_with("OP_") ? std::string(name) : "OP_" + std::string(name);
            t.emplace(key, static_cast<opcodetype>(op));
            t.emplace(key.substr(3), static_cast<opcodetype>(op));
        }
        return t;
    }();
    return table;
}
