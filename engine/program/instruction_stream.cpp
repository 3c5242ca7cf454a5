/*
 * Collects script elements in order, tying each to the statement declared last, and replays them
 * into a CScript on request; the stream operators all end in append(), so declare_stmt_start()
 * must come before the elements of its statement.
 */
#include <tessel/instruction_stream.h>

#include <tessel/script_num.h>

#include <utility>

instruction_stream::instruction_stream(std::vector<stmt>& statement_map) : statements(statement_map) {}

void instruction_stream::declare_stmt_start(const stmt& s)
{
    statements.push_back(s);
}

void instruction_stream::append(script_element e)
{
    // The index of the latest statement: 0 after the first is declared, -1 when an element comes
    // before any.
    e.statement = static_cast<std::int64_t>(statements.size()) - 1;
    elements.push_back(std::move(e));
}

instruction_stream& instruction_stream::operator<<(opcodetype op)
{
    append(script_element(op));
    return *this;
}

instruction_stream& instruction_stream::operator<<(std::vector<unsigned char> bytes)
{
    append(script_element(std::move(bytes)));
    return *this;
}

instruction_stream& instruction_stream::operator<<(const CScriptNum& n)
{
    return *this << n.to_bytes();
}

instruction_stream& instruction_stream::operator<<(int n)
{
    if (n == 0)
        return *this << OP_0;
    return *this << CScriptNum(n);
}

void instruction_stream::get_script(CScript& script) const
{
    for (const script_element& e : elements) {
        if (e.is_data)
            script.append_push(e.data);
        else
            script.append_opcode(e.opcode);
    }
}
