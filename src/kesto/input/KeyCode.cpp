/*
 * Turns a key's name, as written in text, into its KeyCode. The name is lowered first and then
 * tried as a single character, as an entry of the table, and as one of the numbered families "[0]"
 * to "[9]", "f1" to "f12" and "mouse 0" to "mouse 6". A name that fits none of these gives an
 * empty optional, so the caller decides how to report it.
 */
#include "kesto/input/KeyCode.h"

#include <array>
#include <string>

namespace KestoEngine {

namespace {

struct Named {
  std::string_view name;
  KeyCode key;
};

// Names here must be in lower case, since KeyFromName compares them with the lowered input.
constexpr Named kNames[] = {
    {"backspace", KeyCode::Backspace},
    {"tab", KeyCode::Tab},
    {"clear", KeyCode::Clear},
    {"return", KeyCode::Return},
    {"enter", KeyCode::KeypadEnter},
    {"pause", KeyCode::Pause},
    {"escape", KeyCode::Escape},
    {"space", KeyCode::Space},
    {"delete", KeyCode::Delete},
    {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},
    {"right", KeyCode::RightArrow},
    {"left", KeyCode::LeftArrow},
    {"insert", KeyCode::Insert},
    {"home", KeyCode::Home},
    {"end", KeyCode::End},
    {"page up", KeyCode::PageUp},
    {"page down", KeyCode::PageDown},
    {"numlock", KeyCode::Numlock},
    {"caps lock", KeyCode::CapsLock},
    {"scroll lock", KeyCode::ScrollLock},
    {"right shift", KeyCode::RightShift},
    {"left shift", KeyCode::LeftShift},
    {"right ctrl", KeyCode::RightControl},
    {"left ctrl", KeyCode::LeftControl},
    {"right alt", KeyCode::RightAlt},
    {"left alt", KeyCode::LeftAlt},
    {"print screen", KeyCode::Print},
    {"break", KeyCode::Break},
    {"menu", KeyCode::Menu},
    {"[.]", KeyCode::KeypadPeriod},
    {"[/]", KeyCode::KeypadDivide},
    {"[*]", KeyCode::KeypadMultiply},
    {"[-]", KeyCode::KeypadMinus},
    {"[+]", KeyCode::KeypadPlus},
    {"equals", KeyCode::KeypadEquals},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

std::optional<KeyCode> KeyFromName(std::string_view raw) {
  const std::string name = Lower(raw);
  if (name.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(name[0]);
    // A printable character's ASCII code is used as the KeyCode value, so "A" is lowered to "a"
    // and gives 97.
    if (c >= 32 && c < 127 && !(c >= 'A' && c <= 'Z')) return static_cast<KeyCode>(c);
    return std::nullopt;
  }
  for (const Named& n : kNames)
    if (n.name == name) return n.key;
  // Counts up from Keypad0, so "[7]" is Keypad0 + 7; the enum must keep the ten keys consecutive.
  if (name.size() == 3 && name[0] == '[' && name[2] == ']' && name[1] >= '0' && name[1] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + (name[1] - '0'));
  // Each longer name starting with f ends in this block: "f12" gives F1 + 11, while "f0" and "f13"
  // give nothing.
  if (name.size() >= 2 && name[0] == 'f') {
    int n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9') return std::nullopt;
      n = n * 10 + (name[i] - '0');
    }
    if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    return std::nullopt;
  }
  if (name.rfind("mouse ", 0) == 0 && name.size() == 7 && name[6] >= '0' && name[6] <= '6')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + (name[6] - '0'));
  return std::nullopt;
}

}  // namespace KestoEngine
