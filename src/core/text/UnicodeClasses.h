// The character classes that text readers need beyond ASCII.
#pragma once

namespace Corvath {

// Space separators, line and paragraph separators, and the controls U+0009 to U+000D and U+0085.
bool IsUnicodeWhiteSpace(char32_t c) noexcept;
// Any number character: decimal digits of every script, letter numbers (Roman numerals) and
// other numbers (superscripts, fractions, circled digits).
bool IsUnicodeNumber(char32_t c) noexcept;

}  // namespace Corvath
