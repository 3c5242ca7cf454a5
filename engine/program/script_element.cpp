#include <tessel/script_element.h>

#include <tessel/hex.h>

#include <string>
#include <utility>

namespace {

void append_hex_word(std::string& out, const unsigned char* bytes, std::size_t size)
{
    out += "0x";
    append_hex(out, bytes, size);
}

// The push length field of OP_PUSHDATA1/2/4, little-endian.
void append_length_field(std::string& out, std::size_t size, std::size_t width)
{
    unsigned char field[4];
    for (std::size_t i = 0; i < width; ++i)
        field[i] = static_cast<unsigned char>(size >> (8 * i));
    append_hex_word(out, field, width);
}

}  // namespace

script_element::script_element(opcodetype op) : is_data(false), opcode(op) {}

script_element::script_element(std::vector<unsigned char> bytes)
    : is_data(true), opcode(OP_0), data(std::move(bytes))
{
}

// Pushes use the form get_script produces. The script text reads "L<n>" as
// the one byte n, so an empty push is "L0" (OP_0) and pushes of 76 bytes or
// more spell out their PUSHDATA opcode and length field.
std::string script_element::listing_text() const
{
    std::string out;
    if (!is_data) {
        out += opcode == OP_0 ? "L0" : opcode_name(opcode);
        return out;
    }
    const std::size_t size = data.size();
    if (size == 0) {
        out += "L0";
        return out;
    }
    if (size < OP_PUSHDATA1) {
        out += 'L';
        out += std::to_string(size);
    } else if (size <= 0xff) {
        out += "OP_PUSHDATA1 ";
        append_length_field(out, size, 1);
    } else if (size <= 0xffff) {
        out += "OP_PUSHDATA2 ";
        append_length_field(out, size, 2);
    } else {
        out += "OP_PUSHDATA4 ";
        append_length_field(out, size, 4);
    }
    out += ' ';
    append_hex_word(out, data.data(), size);
    return out;
}
