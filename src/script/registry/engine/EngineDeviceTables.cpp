// The engine's device facts and quality levels, as scripts read and set them.
#include "kesto/gfx/pipeline/QualitySettings.h"
#include "kesto/scene/SystemInfo.h"
#include "script/registry/LuaBinder.h"
#include "tolk/binding/Binder.h"

namespace Corvath {

using namespace KestoEngine;

namespace {

// The tables' objects carry nothing: every member is static.
class SystemInfoTable final : public Object {
  KESTO_TYPE(SystemInfoTable, Object)
};

class QualitySettingsTable final : public EngineObject {
  KESTO_TYPE(QualitySettingsTable, EngineObject)
};

}  // namespace

KESTO_DEFINE_TYPE(SystemInfoTable)
KESTO_DEFINE_TYPE(QualitySettingsTable)

void RegisterSystemInfoTable(tolk::Binder& b) {
  using S = SystemInfo;
  b.Class<SystemInfoTable, Object>("SystemInfo", "KestoEngine.SystemInfo")
      .Constructor<&tolk::bind::New<SystemInfoTable>>()
      .Variable<&S::BatteryLevel>("batteryLevel")
      .Variable<[] { return S::OperatingSystem(); }>("operatingSystem")
      .Variable<&S::ProcessorFrequency>("processorFrequency")
      .Variable<&S::ProcessorCount>("processorCount")
      .Variable<&S::SystemMemorySize>("systemMemorySize")
      .Variable<[] { return S::DeviceUniqueIdentifier(); }>("deviceUniqueIdentifier")
      .Variable<[] { return S::DeviceName(); }>("deviceName")
      .Variable<[] { return S::DeviceModel(); }>("deviceModel");
}

void RegisterQualitySettingsTable(tolk::Binder& b) {
  using Q = QualitySettings;
  b.Class<QualitySettingsTable, EngineObject>("QualitySettings", "KestoEngine.QualitySettings")
      // The levels here have no expensive changes to hold back: both forms apply at once.
      .Function<[](int32_t index) { Q::SetQualityLevel(index); },
                [](int32_t index, bool) { Q::SetQualityLevel(index); }>(
          "SetQualityLevel", {"index", "applyExpensiveChanges"})
      .Function<[] { return Q::GetQualityLevel(); }>("GetQualityLevel")
      .Equality()
      .Variable<[] {
        std::vector<std::string> names;
        for (const QualityLevel& level : Q::Levels()) names.push_back(level.name);
        return names;
      }>("names");
}

}  // namespace Corvath
