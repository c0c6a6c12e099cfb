// What std::terminate calls in ggt.exe, in place of the C++ run-time's default handler.
//
// The run-time's handler writes the name of the exception's type to the standard error
// stream, which a window program has none of, and then aborts. For the name it brings the
// demangler and the C library's formatted printing into the executable, a fifth of its size.
// The form library's guard lets no exception reach a callback's edge, so this is for what
// should never happen, and it aborts as the run-time's does. Defining the run-time's symbol
// keeps its own out of the link.

#include <cstdlib>

// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    std::abort();
}
} // namespace __gnu_cxx
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)
