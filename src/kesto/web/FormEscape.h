// The escaping of a form text before it is posted: the text's UTF-8 bytes, with a space as
// "%20", and every control byte, byte above 0x7E and reserved character as a percent sign and two
// lower-case hexadecimal digits. Everything else passes unchanged.
#pragma once

#include <string>
#include <string_view>

namespace KestoEngine {

// The reserved characters: @ & ; : < > = ? " ' / \ ! # % + $ , { } | ^ [ ] and the backquote.
std::string EscapeFormText(std::string_view utf8);

}  // namespace KestoEngine
