// Writes the files installed beside the tool from its own tables, at build
// time: the manual page (from its template), the bash completion and the
// editors' grammars.
//   tessel_share_files man TEMPLATE OUT
//   tessel_share_files completion OUT
//   tessel_share_files grammar script|tessel OUT     (TextMate, for VS Code)
//   tessel_share_files kate-syntax script|tessel OUT

#include "base/file_io.h"
#include "bash_completion.h"
#include "man_page.h"
#include "kate_syntax.h"
#include "textmate_grammar.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    std::string content, error;
    if (what == "man" && argc == 4) {
        if (!read_text_file(argv[2], content, error)) {
            std::cerr << argv[2] << ": " << error << '\n';
            return 1;
        }
        content = man_page(content);
    } else if (what == "completion" && argc == 3) {
        content = bash_completion();
    } else if ((what == "grammar" || what == "kate-syntax") && argc == 4 &&
               (argv[2] == std::string("script") || argv[2] == std::string("tessel"))) {
        const editor_language language =
            argv[2] == std::string("script") ? editor_language::script : editor_language::tessel;
        content = what == "grammar" ? textmate_grammar(language) : kate_syntax(language);
    } else {
        std::cerr << "usage: tessel_share_files man TEMPLATE OUT | completion OUT | grammar|kate-syntax script|tessel OUT\n";
        return 2;
    }
    const char* out = argv[argc - 1];
    if (!write_file_atomically(out, content, error)) {
        std::cerr << out << ": " << error << '\n';
        return 1;
    }
    return 0;
}
