#pragma once

#include <cstddef>
#include <cstdint>

// The SHA-1 compression functions behind the sha1 class. Private to the
// crypto sources and their tests.
namespace sha1_impl {

// Compresses `count` consecutive 64-byte blocks into `state`.
using transform_fn = void (*)(std::uint32_t state[5], const unsigned char* blocks,
                              std::size_t count);

void transform_portable(std::uint32_t state[5], const unsigned char* blocks, std::size_t count);

// REQUIRES: cpu_has_sha_extensions().
void transform_shani(std::uint32_t state[5], const unsigned char* blocks, std::size_t count);

// The transform every sha1 object uses, chosen from the CPU on first use.
// Tests assign to it to run each path; nothing else should.
transform_fn& active_transform();

}  // namespace sha1_impl
