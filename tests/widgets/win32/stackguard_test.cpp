// The stack protector's guard as the toolkit seeds it: set before the tests run, without the
// cryptographic providers, and a broken guard still ends the process.
#include "widgets/win32/Win32Api.h"

#include <gtest/gtest.h>

#include <cstdint>

extern "C" std::uintptr_t __stack_chk_guard; // NOLINT(bugprone-reserved-identifier)

namespace {

constexpr int StackBufferOverrun = static_cast<int>(0xC0000409);

// Writes length characters into an eight-character buffer on the stack.
[[gnu::noinline]] void fillStackBuffer(int length)
{
    char buffer[8] {};
    volatile char *characters = buffer;
    for (int index = 0; index < length; ++index)
        characters[index] = 'x';
}

TEST(StackGuard, IsSeededWithoutTheCryptographicProviders)
{
    EXPECT_NE(__stack_chk_guard, 0U);
    for (const wchar_t *library : { L"rsaenh.dll", L"crypt32.dll", L"bcrypt.dll" })
        EXPECT_EQ(GetModuleHandleW(library), nullptr) << "loaded: " << library;
}

TEST(StackGuardDeathTest, AnOverrunEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    volatile int length = 16;
    EXPECT_EXIT(
        fillStackBuffer(length), [](int status) { return status == StackBufferOverrun; }, "");
}

} // namespace
