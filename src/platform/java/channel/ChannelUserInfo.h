// The user and role record that scripts fill and the channel SDK receives as one line of JSON.
#pragma once

#include <cstdint>
#include <string>

#include "kesto/base/objects/Object.h"

namespace Corvath {

class ChannelUserInfo final : public KestoEngine::Object {
  KESTO_TYPE(ChannelUserInfo, KestoEngine::Object)

 public:
  int32_t ZoneID = 0;
  std::string ZoneName;
  int32_t RoleID = 0;
  std::string RoleName;
  int32_t RoleLevel = 0;
  int32_t Currency = 0;
  int32_t Diamond = 0;
  int32_t VIP = 0;
  std::string GuildName;
  std::string UserID;
  int64_t CreateTime = 0;
  std::string ProductName;
  std::string ProductDesc;
  std::string Ratio;
  std::string RoleCapability;
  // Nothing sets it; it travels empty.
  const std::string& paramStr() const noexcept { return paramStr_; }

  // The channel user JSON: the sixteen members in their fixed order and spacing (a comma alone
  // between CreateTime and ProductName; CreateTime quoted; roleCapability with a small r).
  std::string GetJson() const;

 private:
  std::string paramStr_;
};

// A JSON string literal of `text`: quotes, with quote, backslash and control characters escaped.
std::string JsonQuote(const std::string& text);

}  // namespace Corvath
