/*
 * Fills one colourer on the first call and shares it, as const, with every caller; the static's
 * initialisation runs once even across threads.
 */
#include "documents/script/script_colourer.h"

#include "workbench/opcode_table.h"

std::shared_ptr<const syntax_colourer> script_colourer()
{
    static const std::shared_ptr<const syntax_colourer> colourer = [] {
        auto made = std::make_shared<syntax_colourer>();
        made->set_class_colour(0, rgb(0, 153, 0));
        made->set_class_colour(1, rgb(0, 0, 255));
        for (const auto& entry : opcode_table())
            made->add_word(entry.first, 1);
        return made;
    }();
    return colourer;
}
