// Names of engine objects by instance id, so that repeated reads of one object's name cost one
// engine read. Holds at most 8192 objects; when full it forgets every id and refills from the
// first slot. A rename by any other path than SetObjectName stays unseen until then.
#pragma once

#include <array>
#include <string>
#include <unordered_map>

#include "core/Singleton.h"
#include "kesto/base/objects/Object.h"

namespace Corvath {

class ObjectNameMgr {
 public:
  static constexpr int kSlots = 8192;

  ObjectNameMgr();
  // The cached name of obj, read from the engine on its first request. obj is not null.
  const std::string& GetObjectName(const KestoEngine::Object* obj);
  // Gives obj the new name in the cache (when cached) and in the engine.
  void SetObjectName(KestoEngine::Object* obj, std::string name);

 private:
  std::unordered_map<int32_t, int> slotIndexDic;
  std::array<std::string, kSlots> nameSlots;
  int curSlotIndex = 0;
};

}  // namespace Corvath
