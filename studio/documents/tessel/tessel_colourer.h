#pragma once

#include "editor/syntax_colourer.h"

#include <memory>

// Tessel source: comments green, keywords blue, built-in functions purple.
// Built once per process.
std::shared_ptr<const syntax_colourer> tessel_colourer();
