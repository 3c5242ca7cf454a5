#pragma once

#include "shell/view.h"

// What the view area shows when no document is active: the background
// colour, nothing else. It has an empty name and type.
class blank_view : public view {
public:
    explicit blank_view(view_host& host) : view(host, {}, {}) {}

    bool paint(device_context& dc) override;
};
