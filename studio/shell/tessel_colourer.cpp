/*
 * Builds the syntax colourer of one language: class 1 holds its control words, class 2 its
 * built-in names, and class 0 gets a colour but no words here. The table is made on the first
 * call, and later calls share the same read-only object.
 */
#include "shell/tessel_colourer.h"

std::shared_ptr<const syntax_colourer> tessel_colourer()
{
    // A function-local static is initialised once, even when threads race to the first call. The
    // object can be changed only inside the lambda, before it is handed out as const.
    static const std::shared_ptr<const syntax_colourer> colourer = [] {
        auto made = std::make_shared<syntax_colourer>();
        made->set_class_colour(0, rgb(0, 153, 0));
        made->set_class_colour(1, rgb(0, 0, 255));
        made->set_class_colour(2, rgb(165, 105, 189));
        for (const char* keyword : {"if", "else", "for", "in", "or", "and"})
            made->add_word(keyword, 1);
        for (const char* builtin :
             {"AssertVerify", "CheckSequenceVerify", "CheckLocktimeVerify", "CheckSigVerify", "CheckMultiSigVerify",
              "Return", "RIPEMD160", "SHA1", "SHA256", "HASH160", "HASH256", "CheckSig", "CheckMultiSig", "split",
              "cat", "xor", "Bin2Num", "Num2Bin", "abs", "max", "min", "within", "depth", "size"})
            made->add_word(builtin, 2);
        return made;
    }();
    return colourer;
}
