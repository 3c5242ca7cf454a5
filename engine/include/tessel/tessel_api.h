#pragma once

// Marks what TesselEngine exports. The library builds with hidden visibility,
// so everything without this mark stays internal to the shared object.
#define TESSEL_API __attribute__((visibility("default")))
