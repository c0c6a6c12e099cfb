#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A second reading of a field's text, written apart from FieldText::parseValue to check it: a
// state machine over UTF-16 code units that accumulates in 64-bit arithmetic.
std::optional<std::int32_t> referenceFieldValue(std::u16string_view text);
