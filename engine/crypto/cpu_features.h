#pragma once

#include <cpuid.h>

// Whether the processor has the SHA extensions and the SSE4.1/SSSE3 shuffles
// the accelerated transforms use alongside them.
inline bool cpu_has_sha_extensions()
{
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return false;
    const bool sse = (ecx & bit_SSSE3) && (ecx & bit_SSE4_1);
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx))
        return false;
    return sse && (ebx & bit_SHA);
}
