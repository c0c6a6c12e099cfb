// The stack protector's guard and its failure calls, in place of the compiler run-time's.
//
// The run-time's own seeds the guard with CryptGenRandom, which loads the cryptographic
// providers (bcrypt, crypt32, rsaenh) into every start, half a mebibyte for one random word.
// The guard here is seeded as the system's own compilers seed theirs, from what differs from
// one start to the next and cannot be seen from outside: the time to the performance counter's
// tick, the process and thread, and where the system placed the stack. Defining every symbol
// of the run-time's object keeps that object out of the link.

#include "widgets/win32/Win32Api.h"

#include <cstdint>

// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" {

std::uintptr_t __stack_chk_guard = 0;

[[noreturn]] void __stack_chk_fail()
{
    // STATUS_STACK_BUFFER_OVERRUN, as the system reports a broken guard: nothing of the
    // process, whose stack is no longer to be trusted, runs any more.
    TerminateProcess(GetCurrentProcess(), 0xC0000409);
    __builtin_trap();
}

[[noreturn]] void __stack_chk_fail_local()
{
    __stack_chk_fail();
}

// A buffer length check of _FORTIFY_SOURCE that failed.
void __chk_fail()
{
    __stack_chk_fail();
}
}
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)

namespace {

// Before any other constructor: a function protected from then on keeps this guard. Itself
// unprotected: it would leave with another guard than it came with.
__attribute__((constructor(101), no_stack_protector)) void seedStackGuard()
{
    if (__stack_chk_guard != 0)
        return;
    FILETIME time {};
    GetSystemTimeAsFileTime(&time);
    LARGE_INTEGER counter {};
    QueryPerformanceCounter(&counter);
    const int local = 0;
    std::uint64_t seed = (static_cast<std::uint64_t>(time.dwHighDateTime) << 32)
        ^ time.dwLowDateTime ^ static_cast<std::uint64_t>(counter.QuadPart)
        ^ (static_cast<std::uint64_t>(GetCurrentProcessId()) << 16) ^ GetCurrentThreadId()
        ^ GetTickCount64() ^ reinterpret_cast<std::uintptr_t>(&local);
    // A 64-bit mix (splitmix64's finaliser), so that every input bit reaches every guard bit.
    seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9ULL;
    seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBULL;
    seed ^= seed >> 31;
    __stack_chk_guard
        = static_cast<std::uintptr_t>(seed) != 0 ? static_cast<std::uintptr_t>(seed) : 0x2F8A5C31U;
}

} // namespace
