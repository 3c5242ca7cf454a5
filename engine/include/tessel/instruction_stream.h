#pragma once

#include <tessel/script.h>
#include <tessel/script_element.h>
#include <tessel/source_position.h>
#include <tessel/tessel_api.h>

#include <vector>

class CScriptNum;

// Appends generated elements, tags each with the statement being compiled and
// turns the element list into script bytes. It decides nothing about what to
// emit: that is the code generator's job.
//
// The statement map is owned elsewhere (the debugger object) and must outlive
// the stream; copies and moves share it.
class TESSEL_API instruction_stream {
public:
    explicit instruction_stream(std::vector<stmt>& statement_map);

    // Appends `s` to the statement map; elements appended from now on belong
    // to it.
    void declare_stmt_start(const stmt& s);

    instruction_stream& operator<<(opcodetype op);
    instruction_stream& operator<<(std::vector<unsigned char> bytes);
    // The number's minimal encoding; zero is an empty push.
    instruction_stream& operator<<(const CScriptNum& n);
    // Zero appends the opcode OP_0; anything else a data push of its script
    // number encoding. Never OP_1..OP_16: a listing shows every value as data.
    instruction_stream& operator<<(int n);

    // Appends every element to `script`: opcodes as single bytes, data with
    // the shortest push form. Throws std::runtime_error for an opcode above
    // 0xff.
    void get_script(CScript& script) const;

    std::vector<script_element> elements;
    std::vector<stmt>& statements;

private:
    void append(script_element e);
};
