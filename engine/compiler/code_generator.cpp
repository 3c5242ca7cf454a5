#include "compiler/code_generator.h"

#include <tessel/hex.h>
#include <tessel/tessel_words.h>

#include <map>
#include <stdexcept>
#include <utility>

namespace {

// REQUIRES: an even number of hex digits, as the lexer guarantees.
std::vector<unsigned char> hex_bytes(const std::string& digits)
{
    std::vector<unsigned char> bytes;
    decode_hex(digits, bytes);
    return bytes;
}

// Every operator of the grammar consumes two values and pushes one.
const std::vector<opcodetype>& operator_code(const std::string& op)
{
    static const std::map<std::string, std::vector<opcodetype>> table{
        {"+", {OP_ADD}},
        {"-", {OP_SUB}},
        {"*", {OP_MUL}},
        {"/", {OP_DIV}},
        {"%", {OP_MOD}},
        {"||", {OP_CAT}},
        {"<", {OP_LESSTHAN}},
        {"<=", {OP_LESSTHANOREQUAL}},
        {"==", {OP_EQUAL}},
        {"!=", {OP_EQUAL, OP_NOT}},
        {">=", {OP_GREATERTHANOREQUAL}},
        {">", {OP_GREATERTHAN}},
        {"and", {OP_BOOLAND}},
        {"or", {OP_BOOLOR}},
    };
    return table.at(op);
}

}  // namespace

code_generator::code_generator(instruction_stream& code_, symbol_table& symbols_, bool compile_assertions,
                               environment_lookup environment_)
    : code(code_), symbols(symbols_), assertions_enabled(compile_assertions), environment(std::move(environment_))
{
}

void code_generator::generate(const AST_node& statement)
{
    statement.emit(*this);
    check_size();
}

void code_generator::emit(const node_ptr& node)
{
    if (!node)
        return;
    node->emit(*this);
    check_size();
}

void code_generator::check_size() const
{
    if (code.elements.size() <= max_elements)
        return;
    const std::string limit = std::to_string(max_elements);
    if (loop_depth_ > 0)
        throw compile_error("Loop unrolls to more than " + limit + " script elements", outer_loop_line_);
    const std::uint64_t line = code.statements.empty() ? 0 : code.statements.back().end.line;
    throw compile_error("The script grows beyond " + limit + " elements", line);
}

void code_generator::enter_loop(std::uint64_t line)
{
    if (loop_depth_++ == 0)
        outer_loop_line_ = line;
}

std::int32_t code_generator::decimal_value(const std::string& digits, const char* what, std::uint64_t line)
{
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > INT32_MAX)
            throw compile_error(std::string(what) + " " + digits + " is outside the signed 32-bit range", line);
    }
    return static_cast<std::int32_t>(value);
}

// Copies the variable to the top of the main stack: lift the variables from
// its slot up, put it back keeping a copy, then return the others one by one
// from under the copy.
void code_generator::read_variable(const std::string& name, std::uint64_t line)
{
    if (name == tessel_tos) {
        code << OP_DUP;
        return;
    }
    const auto it = symbols.index.find(name);
    if (it == symbols.index.end())
        throw compile_error("Uninitialised variable: '" + name + "'", line);
    const std::uint64_t above = symbols.index.size() - it->second;
    for (std::uint64_t k = 0; k < above; ++k)
        code << OP_FROMALTSTACK;
    code << OP_DUP << OP_TOALTSTACK;
    for (std::uint64_t k = 1; k < above; ++k)
        code << OP_SWAP << OP_TOALTSTACK;
}

// Moves the value on top of the main stack into the variable's slot. A new
// variable takes the next slot; an existing one is replaced by lifting the
// variables from its slot up, dropping the old value, rolling the new one
// above the rest and returning them all.
void code_generator::assign_variable(const std::string& name, std::uint64_t line)
{
    if (name == tessel_tos)
        return;
    const auto it = symbols.index.find(name);
    if (it == symbols.index.end()) {
        if (branch_depth_ > 0)
            throw compile_error("Variable '" + name + "' is first assigned inside an if or else branch "
                                "(assign it before the if)", line);
        symbols.insert(name);
        code << OP_TOALTSTACK;
        return;
    }
    const std::uint64_t lifted = symbols.index.size() - it->second;
    for (std::uint64_t k = 0; k < lifted; ++k)
        code << OP_FROMALTSTACK;
    code << OP_DROP;
    if (lifted > 1)
        code << static_cast<int>(lifted - 1) << OP_ROLL;
    for (std::uint64_t k = 0; k < lifted; ++k)
        code << OP_TOALTSTACK;
}

void const_node::emit(code_generator& gen) const
{
    switch (value.kind) {
    case token_kind::integer:
        gen.code << code_generator::decimal_value(value.text, "Decimal constant", line);
        break;
    case token_kind::hex:
        gen.code << hex_bytes(value.text);
        break;
    case token_kind::boolean:
        gen.code << (value.text == tessel_true ? 1 : 0);
        break;
    default:
        throw std::logic_error("constant of kind " + printed(value));
    }
}

void rvalue_node::emit(code_generator& gen) const
{
    if (is_external)
        gen.code << gen.environment(name, line);
    else
        gen.read_variable(name, line);
}

void unary_op::emit(code_generator& gen) const
{
    gen.emit(operand);
    gen.code << (op == '-' ? OP_NEGATE : OP_NOT);
}

void binary_op::emit(code_generator& gen) const
{
    gen.emit(first);
    for (const operation& o : rest) {
        gen.emit(o.operand);
        for (opcodetype opcode : operator_code(o.op))
            gen.code << opcode;
    }
}

// Return's OP_RETURN comes first, giving the data-carrier form
// OP_RETURN <data>.
void native_function::emit(code_generator& gen) const
{
    if (opcode == OP_RETURN)
        gen.code << OP_RETURN;
    for (const node_ptr& argument : arguments)
        gen.emit(argument);
    if (opcode != OP_RETURN)
        gen.code << opcode;
}

void procedure_call::emit(code_generator& gen) const
{
    gen.code.declare_stmt_start(where);
    gen.emit(call);
}

void assign_op::emit(code_generator& gen) const
{
    gen.code.declare_stmt_start(where);
    gen.emit(value);
    gen.assign_variable(variable, line);
}

void if_then_else::emit(code_generator& gen) const
{
    gen.code.declare_stmt_start(where);
    gen.emit(condition);
    gen.code << OP_IF;
    gen.enter_branch();
    gen.emit(then_branch);
    if (else_branch) {
        gen.code << OP_ELSE;
        gen.emit(else_branch);
    }
    gen.leave_branch();
    gen.code << OP_ENDIF;
}

// Unrolled: each pass assigns the loop variable, then generates the body.
// A first bound above the last gives no pass.
void for_loop::emit(code_generator& gen) const
{
    gen.code.declare_stmt_start(where);
    const std::uint64_t line = where.end.line;
    const std::int64_t from = code_generator::decimal_value(first, "Loop bound", line);
    const std::int64_t to = code_generator::decimal_value(last, "Loop bound", line);
    gen.enter_loop(line);
    for (std::int64_t v = from; v <= to; ++v) {
        gen.code << static_cast<int>(v);
        gen.assign_variable(variable, line);
        gen.check_size();
        gen.emit(body);
    }
    gen.leave_loop();
}

// A false condition reaches OP_NOP4, which the engine's default flags reject.
void assertion::emit(code_generator& gen) const
{
    if (!gen.assertions_enabled)
        return;
    gen.code.declare_stmt_start(where);
    gen.emit(condition);
    gen.code << OP_NOTIF << OP_NOP4 << OP_ENDIF;
}

void sequence::emit(code_generator& gen) const
{
    for (const node_ptr& item : items)
        gen.emit(item);
}
