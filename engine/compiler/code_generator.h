#pragma once

#include "compiler/compile_error.h"
#include "compiler/syntax_tree.h"

#include <tessel/instruction_stream.h>
#include <tessel/symbol_table.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Walks syntax trees and decides which elements each construct becomes; the
// instruction stream stores and tags them. Variables live on the alternate
// stack in symbol-table slot order, so every access is a fixed sequence
// computed from the slot and the number of variables.
//
// Errors are thrown as compile_error, naming the source line. Statements
// generated before an error keep their elements.
class code_generator {
public:
    // Loops unroll and variable accesses grow with the number of variables;
    // the script stops here instead of exhausting memory.
    static constexpr std::size_t max_elements = 1'000'000;

    // The bytes an environment reference ($NAME) on source line `line` pushes;
    // may throw compile_error.
    using environment_lookup = std::function<std::vector<unsigned char>(const std::string& name, std::uint64_t line)>;

    // `code` and `symbols` must outlive the generator. With
    // `compile_assertions` clear, Assert statements produce nothing.
    code_generator(instruction_stream& code, symbol_table& symbols, bool compile_assertions,
                   environment_lookup environment);

    // Generates one top-level statement.
    void generate(const AST_node& statement);

    // The node emitters' vocabulary.
    void emit(const node_ptr& node);
    // `line` is where the source reads or assigns the variable.
    void read_variable(const std::string& name, std::uint64_t line);
    void assign_variable(const std::string& name, std::uint64_t line);
    // The value of decimal text; throws naming `what` and `line` when it is
    // outside the signed 32-bit range.
    static std::int32_t decimal_value(const std::string& digits, const char* what, std::uint64_t line);
    void enter_loop(std::uint64_t line);
    void leave_loop() { --loop_depth_; }
    // Around the branches of an if: a variable created there would have a
    // slot on one path only, so every later slot access would be off by one
    // on the other.
    void enter_branch() { ++branch_depth_; }
    void leave_branch() { --branch_depth_; }
    // Throws once the script has grown beyond max_elements.
    void check_size() const;

    instruction_stream& code;
    symbol_table& symbols;
    const bool assertions_enabled;
    const environment_lookup environment;

private:
    int loop_depth_ = 0;
    int branch_depth_ = 0;
    std::uint64_t outer_loop_line_ = 0;
};
