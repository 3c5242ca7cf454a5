/*
 * Builds the one syntax colourer for Tessel source, by giving each word class a colour and filling
 * the classes from the compiler's word tables.
 */
#include "documents/tessel/tessel_colourer.h"

#include <tessel/tessel_words.h>

#include <span>
#include <string>

std::shared_ptr<const syntax_colourer> tessel_colourer()
{
    // A local static is initialised once, even with several threads calling, and later calls share
    // the same object.
    static const std::shared_ptr<const syntax_colourer> colourer = [] {
        auto made = std::make_shared<syntax_colourer>();
        made->set_class_colour(0, rgb(0, 153, 0));
        made->set_class_colour(1, rgb(0, 0, 255));
        made->set_class_colour(2, rgb(165, 105, 189));
        // The compiler's own tables, so the editor colours exactly the
        // words the compiler knows.
        for (const std::string_view keyword : tessel_keywords)
            made->add_word(std::string(keyword), 1);
        // Value words share class 1, and so the colour, with the keywords.
        for (const std::string_view value : tessel_value_words)
            made->add_word(std::string(value), 1);
        const std::span<const builtin> builtins[] = {tessel_procedures, tessel_functions};
        for (const std::span<const builtin> table : builtins)
            for (const builtin& entry : table)
                made->add_word(std::string(entry.name), 2);
        return made;
    }();
    return colourer;
}
