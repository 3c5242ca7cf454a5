/*
 * Fills the view's whole rectangle with the host's "Background" brush.
 */
#include "shell/blank_view.h"

#include "resources/drawing_resources.h"
#include "shell/view_host.h"
#include "toolkit/device_context.h"

bool blank_view::paint(device_context& dc)
{
    dc.fill_rect(rectangle(), host().resources().brush_named("Background"));
    return true;
}
