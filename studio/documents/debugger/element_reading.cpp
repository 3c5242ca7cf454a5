#include "documents/debugger/element_reading.h"

#include "workbench/stack_text.h"

#include <tessel/script_num.h>

#include <algorithm>

std::string element_reading(const std::vector<unsigned char>& element)
{
    std::string text = stack_element_text(element);
    // Non-minimal encodings still read as the number an opcode would see
    // without the minimal-encoding flag.
    if (const auto number = CScriptNum::decode(element, false))
        text += " = " + std::to_string(number->value());
    const bool printable = !element.empty() && std::all_of(element.begin(), element.end(), [](unsigned char c) {
        return c >= 0x20 && c <= 0x7E;
    });
    if (printable)
        text += " = \"" + std::string(element.begin(), element.end()) + '"';
    return text;
}
