// host/utf8.h — whether text is well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates,
// nothing past U+10FFFF), for every reader of hostile text: scene files, tables.
#pragma once

#include <cstddef>
#include <string_view>

namespace host {

// The length of the well-formed sequence that starts at `at` (1 for ASCII), or 0.
std::size_t utf8_sequence_length(std::string_view text, std::size_t at);

// The offset of the first byte that does not start a well-formed sequence, or npos.
std::size_t first_invalid_utf8(std::string_view text);

}  // namespace host
