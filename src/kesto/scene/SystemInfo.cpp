/*
 * Reads facts about the machine from Linux system files and POSIX calls. Strings, uname data and
 * the processor frequency are read once into function-local statics and keep their first value,
 * while battery, processor count and memory are queried again on each call. A failed read gives a
 * fallback value instead of an exception.
 */
#include "kesto/scene/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace KestoEngine {

namespace {

const utsname& Uname() {
  static const utsname u = [] {
    utsname v{};
    uname(&v);
    return v;
  }();
  return u;
}

std::string FirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

float SystemInfo::BatteryLevel() {
  const std::string capacity = FirstLine("/sys/class/power_supply/BAT0/capacity");
  if (capacity.empty()) return -1.0f;
  try {
    return std::stoi(capacity) / 100.0f;
  } catch (const std::exception&) {
    return -1.0f;
  }
}

const std::string& SystemInfo::OperatingSystem() {
  static const std::string os = std::string(Uname().sysname) + " " + Uname().release;
  return os;
}

int32_t SystemInfo::ProcessorFrequency() {
  static const int32_t mhz = [] {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("cpu MHz", 0) != 0) continue;
      const auto colon = line.find(':');
      if (colon == std::string::npos) break;
      try {
        // Parses the text after the colon and drops the fraction: "cpu MHz : 2400.123" gives 2400.
        // The first matching line decides, so other cores are not looked at.
        return static_cast<int32_t>(std::stod(line.substr(colon + 1)));
      } catch (const std::exception&) {
        break;
      }
    }
    return 0;
  }();
  return mhz;
}

int32_t SystemInfo::ProcessorCount() {
  // hardware_concurrency may return 0 when the count is unknown; callers get at least 1.
  return static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
}

int32_t SystemInfo::SystemMemorySize() {
  const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || size <= 0) return 0;
  // Widened to 64 bits before multiplying: 4194304 pages of 4096 bytes overflow 32 bits, but come
  // out as 16384 MiB.
  return static_cast<int32_t>(static_cast<int64_t>(pages) * size / (1024 * 1024));
}

const std::string& SystemInfo::DeviceUniqueIdentifier() {
  static const std::string id = FirstLine("/etc/machine-id");
  return id;
}

const std::string& SystemInfo::DeviceName() {
  static const std::string name = [] {
    char host[256] = {};
    return gethostname(host, sizeof host - 1) == 0 ? std::string(host) : std::string();
  }();
  return name;
}

const std::string& SystemInfo::DeviceModel() {
  static const std::string model = Uname().machine;
  return model;
}

}  // namespace KestoEngine
