#include <tessel/opcodes.h>

#include <array>

namespace {

constexpr bool in_byte_order()
{
    unsigned previous = 0;
    for (const opcode_info& op : opcode_list) {
        if (op.value > 0xff || (op.value <= previous && &op != opcode_list))
            return false;
        previous = op.value;
    }
    return true;
}
static_assert(in_byte_order(), "the opcode table lists each byte once, in order");

// Index = opcode value; null entries print as "OP_UNKNOWN". The names are
// string literals, so their data() is null-terminated.
constexpr std::array<const char*, 256> make_names()
{
    std::array<const char*, 256> names{};
    for (const opcode_info& op : opcode_list)
        names[op.value] = op.name.data();
    return names;
}

constexpr auto names = make_names();

}  // namespace

const char* opcode_name(unsigned opcode)
{
    if (opcode >= names.size() || names[opcode] == nullptr)
        return "OP_UNKNOWN";
    return names[opcode];
}
