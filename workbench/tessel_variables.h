#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A variable of a Tessel program where it is first assigned, which gives it
// its alternate-stack slot.
struct tessel_variable {
    std::string name;
    std::size_t slot = 0;
    std::size_t line = 0;   // from 0
    std::size_t first = 0;  // the bytes of the line its name covers: [first, last)
    std::size_t last = 0;
};

// The variables of the Tessel source `source` in the order of their first
// assignments ("name = ..." or a loop's "for name in"), which is the order
// the compiler gives slots in; read from the text alone, so a program that does not compile yet
// still has them. `tos` is not a variable; comments are skipped.
std::vector<tessel_variable> tessel_variables(std::string_view source);

// Tessel's words around byte `at` of `line`: the letters, digits and
// underscores there; empty when there are none.
std::string_view tessel_word_at(std::string_view line, std::size_t at, std::size_t& first);
