// The host collections scripts use: lists (0-based, growable), arrays (fixed length),
// dictionaries, and the iterator over any of them. Elements are variants, converted when a
// script reads or writes them. Host code hands them to scripts like any object.
#pragma once

#include <lua.hpp>

#include <vector>

#include "kesto/base/objects/Object.h"
#include "tolk/values/Variant.h"

namespace tolk {

// Every live list and dictionary, so that closing a state can empty them: a collection that
// holds itself (or holds another that holds it) is a cycle that counting alone never frees.
class LiveCollections {
 public:
  static void Add(KestoEngine::Object* c);
  static void Remove(KestoEngine::Object* c);
  // Empties every live collection.
  static void EmptyAll();
};

class ScriptList : public KestoEngine::Object {
  KESTO_TYPE(ScriptList, KestoEngine::Object)
 public:
  ScriptList() { LiveCollections::Add(this); }
  ~ScriptList() override { LiveCollections::Remove(this); }
  // A fixed-length array of `length` nils: Add, Insert and RemoveAt then throw.
  static KestoEngine::Ref<ScriptList> Array(size_t length);
  bool IsFixed() const noexcept { return fixed_; }
  std::vector<Variant>& Items() noexcept { return items_; }
  // Throws ArgumentOutOfRangeException outside 0 .. size-1.
  Variant& At(int index);
  void Add(Variant v);
  void Insert(int index, Variant v);
  void RemoveAt(int index);

 private:
  std::vector<Variant> items_;
  bool fixed_ = false;
};

class ScriptDictionary : public KestoEngine::Object {
  KESTO_TYPE(ScriptDictionary, KestoEngine::Object)
 public:
  ScriptDictionary() { LiveCollections::Add(this); }
  ~ScriptDictionary() override { LiveCollections::Remove(this); }
  // Entries in insertion order; keys compare as variants (objects by identity).
  std::vector<std::pair<Variant, Variant>>& Entries() noexcept { return entries_; }
  Variant* Find(const Variant& key);
  // Throws ArgumentException for a key already present or a nil key.
  void Add(Variant key, Variant value);
  void Set(Variant key, Variant value);
  bool Remove(const Variant& key);

 private:
  std::vector<std::pair<Variant, Variant>> entries_;
};

// Walks a list or dictionary: MoveNext, then Current (a dictionary gives key-value pairs,
// or its keys or values alone).
class ScriptIterator : public KestoEngine::Object {
  KESTO_TYPE(ScriptIterator, KestoEngine::Object)
 public:
  enum class What { Items, Pairs, Keys, Values };
  ScriptIterator() = default;
  ScriptIterator(KestoEngine::Ref<KestoEngine::Object> source, What what)
      : source_(std::move(source)), what_(what) {}
  bool MoveNext();
  void Reset() { next_ = 0; }
  // Pushes the current element (nil before the first MoveNext and after the end).
  void PushCurrent(lua_State* L);

 private:
  KestoEngine::Ref<KestoEngine::Object> source_;
  What what_ = What::Items;
  size_t next_ = 0;  // one past the current element
};

// Registers tolk.List, tolk.Array, tolk.Dictionary and tolk.Iterator (the runtime's own).
class LuaState;
void OpenCollections(LuaState& state);

// The indexer proxy of the object at `index`: reading proxy[i] and writing proxy[i] = v go
// through the object's integer indexing (".geti", ".seti").
void PushIndexer(lua_State* L, int index);

}  // namespace tolk
