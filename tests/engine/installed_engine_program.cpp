// Built outside the project against an installed engine: it must find the
// headers and libraries through tessel-engine.pc alone.

#include <tessel/opcodes.h>
#include <tessel/script.h>
#include <tessel/script_engine.h>

#include <cstdio>
#include <memory>
#include <vector>

int main()
{
    const std::unique_ptr<script_engine> engine(create_script_engine());
    CScript script;
    script.append_number(2).append_number(3).append_opcode(OP_ADD);
    const auto [ok, message] = engine->execute(script);
    const std::vector<std::vector<unsigned char>> expected{{5}};
    if (!ok || engine->main_stack != expected) {
        std::fprintf(stderr, "2 3 OP_ADD gave %s\n", ok ? "the wrong stack" : message.c_str());
        return 1;
    }
    return 0;
}
