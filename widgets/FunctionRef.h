#pragma once

#include <memory>
#include <type_traits>
#include <utility>

// A reference to something callable, for a call that ends before the callable does. Unlike
// std::function it never copies the callable, so making one never allocates: a guard takes
// its handler this way, before it is in a position to catch anything.
template<typename Signature>
class FunctionRef;

template<typename Result, typename... Arguments>
class FunctionRef<Result(Arguments...)>
{
public:
    template<
        typename Callable,
        typename = std::enable_if_t<
            !std::is_same_v<
                std::remove_cvref_t<Callable>,
                FunctionRef> && std::is_invocable_r_v<Result, std::remove_reference_t<Callable> &, Arguments...>>>
    // Implicit, as a lambda passed where a handler is taken reads best.
    FunctionRef(Callable &&callable) noexcept // NOLINT(bugprone-forwarding-reference-overload)
        : m_callable(const_cast<void *>(static_cast<const void *>(std::addressof(callable)))),
          m_call([](void *target, Arguments... arguments) -> Result {
              return (*static_cast<std::remove_reference_t<Callable> *>(target))(
                  std::forward<Arguments>(arguments)...);
          })
    { }

    Result operator()(Arguments... arguments) const
    {
        return m_call(m_callable, std::forward<Arguments>(arguments)...);
    }

private:
    void *m_callable;
    Result (*m_call)(void *target, Arguments... arguments);
};
