#pragma once

// How our controls present themselves to assistive technology: a form as a window, an
// integer spin field as a spin box (QtIntegerSpinFieldAccessible). Every control that needs it
// calls install(); only the first call registers anything.
namespace Accessibility {

void install();

} // namespace Accessibility
