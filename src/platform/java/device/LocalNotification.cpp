#include "platform/java/device/LocalNotification.h"

namespace Corvath {
namespace {

NativeClass& Cls() {
  static NativeClass cls("com.corvath.android.LocalNotification");
  return cls;
}

}  // namespace

int64_t LocalNotification::IntervalMillis(CalendarUnit unit) noexcept {
  static constexpr int64_t table[] = {3153600000000, 31536000000, 2592000000, 86400000, 3600000,
                                      60000,         1000,        604800000,  900000};
  const auto i = static_cast<int32_t>(unit);
  return i >= 0 && i < 9 ? table[i] : 0;
}

// The message goes twice, as the library's last two arguments.
void LocalNotification::SendNotification(int32_t id, int64_t triggerAtMillis,
                                         const NullableText& title, const NullableText& message) {
  Cls().Static("SetNotification", {id, triggerAtMillis, title, message, message});
}

void LocalNotification::SendRepeatingNotification(int32_t id, int64_t triggerAtMillis,
                                                  CalendarUnit repeatInterval,
                                                  const NullableText& title,
                                                  const NullableText& message) {
  Cls().Static("SetRepeatingNotification",
               {id, triggerAtMillis, IntervalMillis(repeatInterval), title, message, message});
}

void LocalNotification::CancelAllNotifications(int32_t maxID) {
  Cls().Static("CancelAllNotifications", {maxID});
}

}  // namespace Corvath
