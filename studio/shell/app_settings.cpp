/*
 * Holds the one settings object, built at the first call.
 */
#include "shell/app_settings.h"

app_settings& settings()
{
    static app_settings the_settings;
    return the_settings;
}
