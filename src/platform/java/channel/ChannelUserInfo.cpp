#include "platform/java/channel/ChannelUserInfo.h"

#include <cstdio>

namespace Corvath {

KESTO_DEFINE_TYPE(ChannelUserInfo)

std::string JsonQuote(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (c < 0x20) {
          char esc[7];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

std::string ChannelUserInfo::GetJson() const {
  auto num = [](const char* key, int64_t v) {
    return "\"" + std::string(key) + "\": " + std::to_string(v);
  };
  auto text = [](const char* key, const std::string& v) {
    return "\"" + std::string(key) + "\": " + JsonQuote(v);
  };
  return "{" + num("ZoneID", ZoneID) + ", " + text("ZoneName", ZoneName) + ", " +
         num("RoleID", RoleID) + ", " + text("RoleName", RoleName) + ", " +
         num("RoleLevel", RoleLevel) + ", " + num("Currency", Currency) + ", " +
         num("Diamond", Diamond) + ", " + num("VIP", VIP) + ", " + text("GuildName", GuildName) +
         ", " + text("UserID", UserID) + ", " + text("CreateTime", std::to_string(CreateTime)) +
         "," + text("ProductName", ProductName) + ", " + text("ProductDesc", ProductDesc) + ", " +
         text("Ratio", Ratio) + ", " + text("paramStr", paramStr_) + ", " +
         text("roleCapability", RoleCapability) + "}";
}

}  // namespace Corvath
