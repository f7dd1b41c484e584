// Facts about the device the program runs on, read from the operating system on first use.
#pragma once

#include <cstdint>
#include <string>

namespace KestoEngine {

class SystemInfo {
 public:
  // 0..1, or -1 when the device reports no battery.
  static float BatteryLevel();
  static const std::string& OperatingSystem();  // "Linux 6.1.0-13-amd64"
  static int32_t ProcessorFrequency();          // MHz; 0 when unknown
  static int32_t ProcessorCount();
  static int32_t SystemMemorySize();  // MiB
  // The machine's stable identifier, "" when it has none.
  static const std::string& DeviceUniqueIdentifier();
  static const std::string& DeviceName();   // the host name
  static const std::string& DeviceModel();  // the processor architecture on a desktop
};

}  // namespace KestoEngine
