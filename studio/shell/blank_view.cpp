#include "shell/blank_view.h"

#include "shell/drawing_resources.h"
#include "toolkit/device_context.h"

bool blank_view::paint(device_context& dc)
{
    dc.fill_rect(rectangle(), drawing_resources::get().brush_named("Background"));
    return true;
}
