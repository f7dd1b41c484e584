// One-off and repeating local notifications. The repeat intervals have fixed lengths; Quarter
// is a quarter of an hour.
#pragma once

#include <cstdint>

#include "kesto/base/objects/Fields.h"
#include "platform/java/NativeClass.h"

namespace Corvath {

class LocalNotification {
 public:
  enum class CalendarUnit : int32_t {
    Era = 0,
    Year = 1,
    Month = 2,
    Day = 3,
    Hour = 4,
    Minute = 5,
    Second = 6,
    Week = 7,
    Quarter = 8
  };
  // Milliseconds; 0 for a value outside the table.
  static int64_t IntervalMillis(CalendarUnit unit) noexcept;

  static void SendNotification(int32_t id, int64_t triggerAtMillis, const NullableText& title,
                               const NullableText& message);
  static void SendRepeatingNotification(int32_t id, int64_t triggerAtMillis,
                                        CalendarUnit repeatInterval, const NullableText& title,
                                        const NullableText& message);
  static void CancelAllNotifications(int32_t maxID);
};

}  // namespace Corvath

// The values scripts see by name; the other three come from their numbers.
KESTO_ENUM_NAMES(Corvath::LocalNotification::CalendarUnit, {"Era", 0}, {"Day", 3}, {"Hour", 4},
                 {"Minute", 5}, {"Second", 6}, {"Week", 7})
