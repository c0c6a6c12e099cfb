#pragma once

// The toolkit's sizes in CSS pixels, which its C++ and its style sheet (WebStyle.css.in) both
// depend on. The build fills the style sheet's @Name@ from the lines here that give a number,
// so each of those stays one "constexpr int Name = number;".
namespace Web::Metrics {

// A window's frame: a border and the padding inside it, which the pointer sizes the window by.
constexpr int FrameBorder = 1;
constexpr int FramePadding = 3;
constexpr int FrameWidth = FrameBorder + FramePadding;
// The smallest window sizing leaves.
constexpr int MinimumWidth = 120;
constexpr int MinimumHeight = 31;
// A spin field's arrows: their inset from the field's right, top and bottom. Their width is the
// field's own, IntegerSpinField::ArrowWidth, which the build reads for the style sheet too.
constexpr int ArrowInset = 2;

} // namespace Web::Metrics
