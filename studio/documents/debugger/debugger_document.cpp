/*
 * Hands each caller a newly created script engine under shared ownership.
 */
#include "documents/debugger/debugger_document.h"

std::shared_ptr<script_engine> new_script_engine()
{
    return std::shared_ptr<script_engine>(create_script_engine());
}
