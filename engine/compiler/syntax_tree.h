#pragma once

#include "compiler/lexer.h"

#include <tessel/opcodes.h>
#include <tessel/source_position.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class code_generator;

// One syntax tree per top-level statement. Nodes are immutable once built and
// own their children; an absent child is an empty pointer. emit() is defined
// with the code generator, which decides what each node becomes.
struct AST_node {
    virtual ~AST_node() = default;
    virtual void emit(code_generator& gen) const = 0;
};

using node_ptr = std::shared_ptr<const AST_node>;

// A decimal, hex or boolean constant.
struct const_node : AST_node {
    const_node(token t, std::uint64_t at_line) : value(std::move(t)), line(at_line) {}
    void emit(code_generator& gen) const override;

    token value;
    std::uint64_t line;  // for the range error of a decimal constant
};

// A variable read, or with is_external an environment reference ($NAME).
struct rvalue_node : AST_node {
    rvalue_node(bool external, std::string n, std::uint64_t l) : is_external(external), name(std::move(n)), line(l) {}
    void emit(code_generator& gen) const override;

    bool is_external;
    std::string name;
    std::uint64_t line;  // for the error of a variable read before assignment
};

// "-" operand, or "!" operand.
struct unary_op : AST_node {
    unary_op(char o, node_ptr e) : op(o), operand(std::move(e)) {}
    void emit(code_generator& gen) const override;

    char op;
    node_ptr operand;
};

// first op1 operand1 op2 operand2 ..., evaluated left to right: a
// left-associative chain kept flat so that long sums need no deep recursion.
// A comparison or an and/or condition is a chain of one operation.
struct binary_op : AST_node {
    struct operation {
        std::string op;
        node_ptr operand;
    };

    explicit binary_op(node_ptr f) : first(std::move(f)) {}
    void emit(code_generator& gen) const override;

    node_ptr first;
    std::vector<operation> rest;
};

// A built-in call mapped to one opcode.
struct native_function : AST_node {
    native_function(std::string n, opcodetype o) : name(std::move(n)), opcode(o) {}
    void emit(code_generator& gen) const override;

    std::string name;
    opcodetype opcode;
    std::vector<node_ptr> arguments;
};

// A built-in procedure called as a statement (Verify(x), Return(data)):
// the call with its own source range, so that its elements belong to it.
struct procedure_call : AST_node {
    procedure_call(node_ptr c, stmt s) : call(std::move(c)), where(s) {}
    void emit(code_generator& gen) const override;

    node_ptr call;
    stmt where;
};

struct assign_op : AST_node {
    assign_op(std::string var, std::uint64_t l, node_ptr v, stmt s)
        : variable(std::move(var)), line(l), value(std::move(v)), where(s) {}
    void emit(code_generator& gen) const override;

    std::string variable;
    std::uint64_t line;  // of the variable's name, for errors
    node_ptr value;
    stmt where;
};

struct if_then_else : AST_node {
    void emit(code_generator& gen) const override;

    node_ptr condition;
    node_ptr then_branch;
    node_ptr else_branch;
    stmt where;
};

// Unrolled at compile time. The bounds keep their decimal text; the code
// generator converts them and reports one outside the 32-bit range.
struct for_loop : AST_node {
    void emit(code_generator& gen) const override;

    std::string variable;
    std::string first;
    std::string last;
    node_ptr body;
    stmt where;
};

struct assertion : AST_node {
    assertion(node_ptr c, stmt s) : condition(std::move(c)), where(s) {}
    void emit(code_generator& gen) const override;

    node_ptr condition;
    stmt where;
};

// The statements of a block with more than one statement, in source order.
struct sequence : AST_node {
    void emit(code_generator& gen) const override;

    std::vector<node_ptr> items;
};
