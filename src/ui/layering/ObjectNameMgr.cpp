/*
 * Finds an object's name by instance id through a map into a fixed array of name slots, taking the
 * next slot for a new id.
 */
#include "ui/layering/ObjectNameMgr.h"

namespace Corvath {

ObjectNameMgr::ObjectNameMgr() { slotIndexDic.reserve(kSlots); }

const std::string& ObjectNameMgr::GetObjectName(const KestoEngine::Object* obj) {
  const int32_t id = obj->GetInstanceID();
  auto it = slotIndexDic.find(id);
  if (it != slotIndexDic.end()) return nameSlots[it->second];
  const int slot = curSlotIndex;
  slotIndexDic.emplace(id, slot);
  nameSlots[slot] = obj->GetName();
  // Clearing drops the ids but leaves the strings, so the reference returned below still reads the
  // name just stored.
  if (++curSlotIndex >= kSlots) {
    slotIndexDic.clear();
    curSlotIndex = 0;
  }
  return nameSlots[slot];
}

void ObjectNameMgr::SetObjectName(KestoEngine::Object* obj, std::string name) {
  auto it = slotIndexDic.find(obj->GetInstanceID());
  if (it != slotIndexDic.end()) nameSlots[it->second] = name;
  obj->SetName(std::move(name));
}

}  // namespace Corvath
