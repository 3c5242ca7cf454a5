/*
 * Checks the readable form of stack elements: their bytes, then a number or quoted text where
 * these apply, with the middle of long elements cut unless the full form is asked for.
 */
#include "workbench/stack_text.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> text_bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Bytes 0, 1, 2 and so on, so a cut at the wrong place would show in the values.
std::vector<unsigned char> counting(std::size_t size)
{
    std::vector<unsigned char> bytes(size);
    std::iota(bytes.begin(), bytes.end(), static_cast<unsigned char>(0));
    return bytes;
}

}  // namespace

TEST(stack_text, readable_elements_add_number_and_text)
{
    const std::string forty(40, 'a');
    // Numbers are little-endian with a sign bit: 0x68, 0x69 is 0x6968, or 26984. Five bytes get no
    // number. Up to 32 bytes are shown whole; at 33, eight remain at each end and 33 - 16 = 17 are
    // counted. Long text keeps 16 characters at each end.
    const struct {
        std::vector<unsigned char> element;
        bool full;
        std::string text;
    } cases[] = {
        {{}, false, "{} (0)"},
        {{0x01}, false, "{0x01} (1)"},
        {{0x81}, false, "{0x81} (-1)"},
        {{0x80}, false, "{0x80} (0)"},  // negative zero
        {{0xff, 0xff, 0xff, 0x7f}, false, "{0xff, 0xff, 0xff, 0x7f} (2147483647)"},
        {text_bytes("hi"), false, "{0x68, 0x69} (26984, \"hi\")"},
        {text_bytes("a\"\\"), false, "{0x61, 0x22, 0x5c} (6038113, \"a\\\"\\\\\")"},
        {text_bytes("hello"), false, "{0x68, 0x65, 0x6c, 0x6c, 0x6f} (\"hello\")"},
        {{0x00, 0x00, 0x00, 0x00, 0x00}, false, "{0x00, 0x00, 0x00, 0x00, 0x00}"},
        {counting(32), false, stack_element_text(counting(32))},
        {counting(33), false,
         "{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, ...(17 bytes)..., "
         "0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f, 0x20}"},
        {counting(33), true, stack_element_text(counting(33))},
        {text_bytes(forty), false,
         "{0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, ...(24 bytes)..., "
         "0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61} (\"aaaaaaaaaaaaaaaa...(8 bytes)...aaaaaaaaaaaaaaaa\")"},
        {text_bytes(forty), true, stack_element_text(text_bytes(forty)) + " (\"" + forty + "\")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readable_stack_element(c.element, c.full), c.text);
}
