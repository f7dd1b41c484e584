/*
 * Gives Lua scripts a list, a fixed-length array and a dictionary, with iterators over them. A
 * script call enters a static wrapper, which takes the object from stack position 1, converts the
 * arguments to Variants, calls the C++ method and pushes the result. Most wrappers run inside
 * Guard, which turns a C++ exception into a Lua error. List indices are 0-based throughout, and
 * dictionaries are plain arrays of pairs that keep insertion order. OpenCollections must run on a
 * state before its scripts can reach these classes by name.
 */
#include "tolk/Collections.h"

#include <algorithm>

#include "tolk/state/Errors.h"
#include "tolk/state/LuaState.h"
#include "tolk/values/Numbers.h"
#include "tolk/values/Values.h"

namespace tolk {
using KestoEngine::ArgumentException;
using KestoEngine::ArgumentOutOfRangeException;
using KestoEngine::Object;
using KestoEngine::Ref;

KESTO_DEFINE_TYPE(ScriptList)
KESTO_DEFINE_TYPE(ScriptDictionary)
KESTO_DEFINE_TYPE(ScriptIterator)

namespace {
// The registry holds raw pointers and owns nothing, so a collection has to leave it through Remove
// before it is destroyed. It is built on first use.
std::vector<KestoEngine::Object*>& Live() {
  static std::vector<KestoEngine::Object*> live;
  return live;
}
}  // namespace

void LiveCollections::Add(KestoEngine::Object* c) { Live().push_back(c); }

void LiveCollections::Remove(KestoEngine::Object* c) {
  // The last entry fills the gap, so removal shifts nothing but does not keep the order. An object
  // that is not registered is ignored.
  auto& live = Live();
  auto it = std::find(live.begin(), live.end(), c);
  if (it != live.end()) {
    *it = live.back();
    live.pop_back();
  }
}

// Drops the contents of each registered collection. This also breaks reference cycles, such as a
// list that contains itself, which reference counting alone would never free. Fixed arrays are
// emptied too and end with length 0.
void LiveCollections::EmptyAll() {
  // Counted first: emptying one may free others, which then leave the list.
  std::vector<Ref<KestoEngine::Object>> all(Live().begin(), Live().end());
  // Contents are swapped out before they are destroyed. A destructor that runs during clear() and
  // reaches back to the collection then finds it already empty, not a vector halfway through
  // clearing.
  std::vector<Variant> dropped;
  std::vector<std::pair<Variant, Variant>> droppedPairs;
  for (auto& c : all) {
    if (auto* l = KestoEngine::As<ScriptList>(c.get())) {
      dropped.swap(l->Items());
      dropped.clear();
    } else if (auto* d = KestoEngine::As<ScriptDictionary>(c.get())) {
      droppedPairs.swap(d->Entries());
      droppedPairs.clear();
    }
  }
}

// Sets the fixed flag last, after the slots exist. From then on Add, Insert and RemoveAt throw,
// while At still lets a slot be overwritten.
Ref<ScriptList> ScriptList::Array(size_t length) {
  Ref<ScriptList> a(new ScriptList);
  a->items_.resize(length);
  a->fixed_ = true;
  return a;
}

// The one bounds check for element access; RemoveAt relies on it too. The sign is tested before
// the cast, since -1 as size_t would be a huge number. The returned reference lasts only until the
// list next grows or shrinks.
Variant& ScriptList::At(int index) {
  if (index < 0 || static_cast<size_t>(index) >= items_.size())
    throw ArgumentOutOfRangeException(
        "Index was out of range. Must be non-negative and less than the size of the collection.");
  return items_[static_cast<size_t>(index)];
}

void ScriptList::Add(Variant v) {
  if (fixed_) throw KestoEngine::NotSupportedException("Collection was of a fixed size.");
  items_.push_back(std::move(v));
}

void ScriptList::Insert(int index, Variant v) {
  if (fixed_) throw KestoEngine::NotSupportedException("Collection was of a fixed size.");
  // An index equal to the size is allowed and appends: with 3 items, 0 to 3 are valid here, while
  // At accepts only 0 to 2.
  if (index < 0 || static_cast<size_t>(index) > items_.size())
    throw ArgumentOutOfRangeException("Index must be within the bounds of the List.");
  items_.insert(items_.begin() + index, std::move(v));
}

void ScriptList::RemoveAt(int index) {
  if (fixed_) throw KestoEngine::NotSupportedException("Collection was of a fixed size.");
  // Called only for its range check; the result is dropped. Erasing at end() or beyond would be
  // undefined behaviour.
  At(index);
  items_.erase(items_.begin() + index);
}

// A linear scan by Variant equality, so cost grows with the number of entries. The pointer goes
// stale as soon as an entry is added or removed, so callers use it at once.
Variant* ScriptDictionary::Find(const Variant& key) {
  for (auto& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

void ScriptDictionary::Add(Variant key, Variant value) {
  if (key.IsNil())
    throw KestoEngine::ArgumentNullException("Value cannot be null. (Parameter 'key')");
  // Unlike Set, a duplicate key is an error and the stored value stays as it was.
  if (Find(key)) throw ArgumentException("An item with the same key has already been added.");
  entries_.emplace_back(std::move(key), std::move(value));
}

void ScriptDictionary::Set(Variant key, Variant value) {
  if (key.IsNil())
    throw KestoEngine::ArgumentNullException("Value cannot be null. (Parameter 'key')");
  // An existing key keeps its position and only its value changes, so overwriting during a
  // traversal does not disturb the order. A new key goes to the end.
  if (Variant* v = Find(key))
    *v = std::move(value);
  else
    entries_.emplace_back(std::move(key), std::move(value));
}

bool ScriptDictionary::Remove(const Variant& key) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->first == key) {
      // erase invalidates the iterator, so the loop must return here. Keys are unique, so there is
      // no second match to look for.
      entries_.erase(it);
      return true;
    }
  return false;
}

// next_ is the position after the current element, with 0 meaning not started. The size is read
// afresh on each call, so the iterator sees changes made to the collection meanwhile.
bool ScriptIterator::MoveNext() {
  size_t size = 0;
  if (auto* l = KestoEngine::As<ScriptList>(source_.get())) size = l->Items().size();
  if (auto* d = KestoEngine::As<ScriptDictionary>(source_.get())) size = d->Entries().size();
  if (next_ >= size) {
    // Steps past the end so that PushCurrent yields nil. With 2 items, next_ goes 1, 2, then 3,
    // making the current index 2, which is out of range. Left at 2, it would still show the last
    // item.
    next_ = size + 1;
    return false;
  }
  ++next_;
  return true;
}

void ScriptIterator::PushCurrent(lua_State* L) {
  // Before the first MoveNext this wraps around to the largest size_t; the tests on next_ below
  // make that case push nil.
  const size_t i = next_ - 1;
  if (auto* l = KestoEngine::As<ScriptList>(source_.get());
      l && next_ > 0 && i < l->Items().size()) {
    PushVariant(L, l->Items()[i]);
    return;
  }
  auto* d = KestoEngine::As<ScriptDictionary>(source_.get());
  if (!d || next_ == 0 || i >= d->Entries().size()) {
    lua_pushnil(L);
    return;
  }
  const auto& e = d->Entries()[i];
  switch (what_) {
    case What::Keys:
      PushVariant(L, e.first);
      break;
    case What::Values:
      PushVariant(L, e.second);
      break;
    default:
      // Both Items and Pairs land here and yield a new table per entry, with the fields Key and
      // Value.
      lua_createtable(L, 0, 2);
      PushVariant(L, e.first);
      lua_setfield(L, -2, "Key");
      PushVariant(L, e.second);
      lua_setfield(L, -2, "Value");
  }
}

namespace {

template <class T>
T& Self(lua_State* L) {
  // CheckObject tests the type at position 1, which is what makes the static_cast valid. A null
  // object becomes an exception, so the wrappers can use the reference without a test.
  T* t = static_cast<T*>(CheckObject(L, 1, T::StaticType()));
  if (!t) throw KestoEngine::NullReferenceException();
  return *t;
}

// The guard of every wrapper below.
template <class F>
int Guard(lua_State* L, F&& body) {
  try {
    return body();
  } catch (const std::exception& e) {
    ReportException(L, e);
  }
  // Raised after the catch block has ended, so the exception and the body's locals are already
  // destroyed. A Lua error may leave by longjmp, which runs no destructors.
  return RaiseReported(L);
}

int ListNew(lua_State* L) {
  return Guard(L, [&] {
    Ref<ScriptList> list(new ScriptList);
    PushObject(L, list.get());
    return 1;
  });
}
int ArrayNew(lua_State* L) {
  return Guard(L, [&] {
    const int n = CheckInt32(L, 1);
    // A script's bad number must not exhaust memory: arrays past 2^24 elements are refused.
    if (n < 0 || n > (1 << 24))
      throw ArgumentOutOfRangeException("[tolk] array length must be 0 .. 16777216");
    Ref<ScriptList> a = ScriptList::Array(static_cast<size_t>(n));
    PushObject(L, a.get());
    return 1;
  });
}
int ListGet(lua_State* L) {
  return Guard(L, [&] {
    CheckArgCount(L, 2);
    PushVariant(L, Self<ScriptList>(L).At(CheckInt32(L, 2)));
    return 1;
  });
}
int ListSet(lua_State* L) {
  return Guard(L, [&] {
    CheckArgCount(L, 3);
    // The right side of an assignment is evaluated first, so the value is converted before At
    // returns its reference, and nothing can move the items between the two.
    Self<ScriptList>(L).At(CheckInt32(L, 2)) = ToVariant(L, 3);
    return 0;
  });
}
int ListAdd(lua_State* L) {
  return Guard(L, [&] {
    CheckArgCount(L, 2);
    Self<ScriptList>(L).Add(ToVariant(L, 2));
    return 0;
  });
}
int ListInsert(lua_State* L) {
  return Guard(L, [&] {
    CheckArgCount(L, 3);
    Self<ScriptList>(L).Insert(CheckInt32(L, 2), ToVariant(L, 3));
    return 0;
  });
}
int ListRemoveAt(lua_State* L) {
  return Guard(L, [&] {
    CheckArgCount(L, 2);
    Self<ScriptList>(L).RemoveAt(CheckInt32(L, 2));
    return 0;
  });
}
int ListClear(lua_State* L) {
  return Guard(L, [&] {
    ScriptList& l = Self<ScriptList>(L);
    // A fixed array keeps its length and has each slot reset; a growable list drops its items and
    // ends with Count 0.
    if (l.IsFixed())
      for (Variant& v : l.Items()) v = Variant();
    else
      l.Items().clear();
    return 0;
  });
}
int ListIndexOf(lua_State* L) {
  return Guard(L, [&] {
    CheckArgCount(L, 2);
    ScriptList& l = Self<ScriptList>(L);
    const Variant v = ToVariant(L, 2);
    // Doubles as the result and the loop's stop condition: the search ends at the first match, and
    // -1 remains when there is none.
    int found = -1;
    for (size_t i = 0; i < l.Items().size() && found < 0; ++i)
      if (l.Items()[i] == v) found = static_cast<int>(i);
    lua_pushinteger(L, found);
    return 1;
  });
}
int ListCount(lua_State* L) {
  return Guard(L, [&] {
    lua_pushinteger(L, static_cast<lua_Integer>(Self<ScriptList>(L).Items().size()));
    return 1;
  });
}
int ListToTable(lua_State* L) {
  return Guard(L, [&] {
    ScriptList& l = Self<ScriptList>(L);
    lua_createtable(L, static_cast<int>(l.Items().size()), 0);
    for (size_t i = 0; i < l.Items().size(); ++i) {
      PushVariant(L, l.Items()[i]);
      // Shifts from 0-based to Lua's 1-based positions: item 0 goes to t[1]. A nil item leaves a
      // hole, so the table's # may then not equal Count.
      lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
  });
}
int ListIndexer(lua_State* L) {
  return Guard(L, [&] {
    // Called for its type and null check alone, so that a proxy is made only for a real list.
    Self<ScriptList>(L);
    PushIndexer(L, 1);
    return 1;
  });
}

int DictNew(lua_State* L) {
  return Guard(L, [&] {
    Ref<ScriptDictionary> d(new ScriptDictionary);
    PushObject(L, d.get());
    return 1;
  });
}
int DictAdd(lua_State* L) {
  return Guard(L, [&] {
    CheckArgCount(L, 3);
    Self<ScriptDictionary>(L).Add(ToVariant(L, 2), ToVariant(L, 3));
    return 0;
  });
}
int DictSet(lua_State* L) {
  return Guard(L, [&] {
    CheckArgCount(L, 3);
    Self<ScriptDictionary>(L).Set(ToVariant(L, 2), ToVariant(L, 3));
    return 0;
  });
}
int DictGet(lua_State* L) {
  return Guard(L, [&] {
    CheckArgCount(L, 2);
    // The pointer is used straight away, before anything can change the entries. An absent key
    // throws here, whereas TryGetValue reports it as false.
    Variant* v = Self<ScriptDictionary>(L).Find(ToVariant(L, 2));
    if (!v)
      throw KestoEngine::KeyNotFoundException("The given key was not present in the dictionary.");
    PushVariant(L, *v);
    return 1;
  });
}
// d:TryGetValue(key, nil) -> found, value (the placeholder is the out-parameter).
int DictTryGetValue(lua_State* L) {
  return Guard(L, [&] {
    CheckArgCount(L, 3);
    Variant* v = Self<ScriptDictionary>(L).Find(ToVariant(L, 2));
    // The boolean is pushed first because it is the first result. It also tells a stored nil from
    // a missing key, which the second result alone could not.
    lua_pushboolean(L, v != nullptr);
    if (v)
      PushVariant(L, *v);
    else
      lua_pushnil(L);
    return 2;
  });
}
int DictContainsKey(lua_State* L) {
  return Guard(L, [&] {
    CheckArgCount(L, 2);
    lua_pushboolean(L, Self<ScriptDictionary>(L).Find(ToVariant(L, 2)) != nullptr);
    return 1;
  });
}
int DictRemove(lua_State* L) {
  return Guard(L, [&] {
    CheckArgCount(L, 2);
    lua_pushboolean(L, Self<ScriptDictionary>(L).Remove(ToVariant(L, 2)));
    return 1;
  });
}
int DictCount(lua_State* L) {
  return Guard(L, [&] {
    lua_pushinteger(L, static_cast<lua_Integer>(Self<ScriptDictionary>(L).Entries().size()));
    return 1;
  });
}
int DictClear(lua_State* L) {
  return Guard(L, [&] {
    Self<ScriptDictionary>(L).Entries().clear();
    return 0;
  });
}

// Runs without Guard. The type error is raised while only raw pointers are in scope, so no
// destructor is skipped. The iterator then takes its own Ref to the source, which keeps the
// collection alive while a script holds the iterator.
int PushIterator(lua_State* L, ScriptIterator::What what) {
  Object* source = ToObject(L, 1);
  if (!KestoEngine::As<ScriptList>(source) && !KestoEngine::As<ScriptDictionary>(source))
    return luaL_typerror(L, 1, "collection");
  if (what == ScriptIterator::What::Items && KestoEngine::As<ScriptDictionary>(source))
    what = ScriptIterator::What::Pairs;
  Ref<ScriptIterator> it(new ScriptIterator(Ref<Object>(source), what));
  PushObject(L, it.get());
  return 1;
}
int GetEnumerator(lua_State* L) { return PushIterator(L, ScriptIterator::What::Items); }
int Keys(lua_State* L) { return PushIterator(L, ScriptIterator::What::Keys); }
int Values(lua_State* L) { return PushIterator(L, ScriptIterator::What::Values); }

int IterMoveNext(lua_State* L) {
  return Guard(L, [&] {
    lua_pushboolean(L, Self<ScriptIterator>(L).MoveNext());
    return 1;
  });
}
int IterCurrent(lua_State* L) {
  return Guard(L, [&] {
    Self<ScriptIterator>(L).PushCurrent(L);
    return 1;
  });
}
int IterReset(lua_State* L) {
  return Guard(L, [&] {
    Self<ScriptIterator>(L).Reset();
    return 0;
  });
}

// for i, v in coll:Items() do ... end  (list: 0-based index and value; dictionary: key, value)
int ItemsStep(lua_State* L) {
  Object* source = ToObject(L, 1);
  // The position lives in the closure's upvalue, because for a dictionary the loop's control
  // variable is the key. A nil control value marks the first call and gives 0; later calls add one
  // to the stored position. Removing the current entry inside the loop moves the next one into its
  // place, and that one is then skipped.
  const int i = lua_isnil(L, 2) ? 0 : static_cast<int>(lua_tointeger(L, lua_upvalueindex(1))) + 1;
  lua_pushinteger(L, i);
  lua_replace(L, lua_upvalueindex(1));
  if (auto* l = KestoEngine::As<ScriptList>(source)) {
    if (static_cast<size_t>(i) >= l->Items().size()) return 0;
    lua_pushinteger(L, i);
    PushVariant(L, l->Items()[static_cast<size_t>(i)]);
    return 2;
  }
  auto* d = KestoEngine::As<ScriptDictionary>(source);
  // Returning no results reads as nil and ends the loop. A key can't end it early, since Add and
  // Set refuse nil keys.
  if (!d || static_cast<size_t>(i) >= d->Entries().size()) return 0;
  PushVariant(L, d->Entries()[static_cast<size_t>(i)].first);
  PushVariant(L, d->Entries()[static_cast<size_t>(i)].second);
  return 2;
}
// Returns the three values a generic for expects: the step function, the collection as its state,
// and nil as the first control value.
int Items(lua_State* L) {
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, ItemsStep, 1);
  lua_pushvalue(L, 1);
  lua_pushnil(L);
  return 3;
}

// The proxy keeps its object under the key false, which no index can be. The metamethods can
// be reached with anything at position 1 (through getmetatable), so it is checked.
void PushTarget(lua_State* L) {
  if (!lua_istable(L, 1)) luaL_typerror(L, 1, "indexer");
  lua_pushboolean(L, 0);
  // A raw read, because an ordinary one could fall into the proxy's own __index.
  lua_rawget(L, 1);
}

int IndexerGet(lua_State* L) {
  PushTarget(L);
  lua_pushvalue(L, 2);
  // Not raw, so the access goes through the target object's own metamethods. The target sits just
  // below the copied key, hence -2.
  lua_gettable(L, -2);
  return 1;
}
int IndexerSet(lua_State* L) {
  PushTarget(L);
  lua_pushvalue(L, 2);
  lua_pushvalue(L, 3);
  lua_settable(L, -3);
  return 0;
}

}  // namespace

// Leaves a proxy for the value at index on top of the stack. The proxy holds nothing but its
// target, because Lua calls __index and __newindex only for absent keys; storing elements in it
// would bypass both.
void PushIndexer(lua_State* L, int index) {
  // Makes a relative index absolute before the pushes below shift it: with 3 values on the stack,
  // -1 becomes 3. Pseudo-indices, at or below LUA_REGISTRYINDEX, stay as they are.
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  lua_createtable(L, 0, 1);
  lua_pushboolean(L, 0);
  lua_pushvalue(L, index);
  lua_rawset(L, -3);
  // One metatable serves all proxies of a Lua state. The first call builds it and stores it in the
  // registry.
  lua_getfield(L, LUA_REGISTRYINDEX, "tolk.indexer");
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_createtable(L, 0, 2);
    lua_pushcfunction(L, IndexerGet);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, IndexerSet);
    lua_setfield(L, -2, "__newindex");
    // lua_setfield pops its value, so a copy is stored and the original stays for
    // lua_setmetatable.
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, "tolk.indexer");
  }
  lua_setmetatable(L, -2);
}

// Each Begin call needs its matching End, innermost first, as the registrations between them go to
// the open class.
void OpenCollections(LuaState& s) {
  s.BeginModule(nullptr);
  s.BeginModule("tolk");
  // Fixed arrays share this class, so scripts see Add, Insert and RemoveAt on them as well; the
  // calls fail with the fixed-size exception.
  s.BeginClass(&ScriptList::StaticType(), &Object::StaticType(), "List");
  s.RegFunction(".geti", ListGet);
  s.RegFunction(".seti", ListSet);
  s.RegFunction("get_Item", ListGet);
  s.RegFunction("set_Item", ListSet);
  s.RegFunction("Add", ListAdd);
  s.RegFunction("Insert", ListInsert);
  s.RegFunction("RemoveAt", ListRemoveAt);
  s.RegFunction("Clear", ListClear);
  s.RegFunction("IndexOf", ListIndexOf);
  s.RegFunction("ToTable", ListToTable);
  s.RegFunction("GetEnumerator", GetEnumerator);
  s.RegFunction("Items", Items);
  s.RegFunction("New", ListNew);
  s.RegFunction("NewArray", ArrayNew);
  s.RegVar("Count", ListCount, nullptr);
  s.RegVar("Length", ListCount, nullptr);
  s.RegVar("this", ListIndexer, nullptr);
  s.EndClass();
  s.BeginClass(&ScriptDictionary::StaticType(), &Object::StaticType(), "Dictionary");
  s.RegFunction("New", DictNew);
  s.RegFunction("Add", DictAdd);
  s.RegFunction("get_Item", DictGet);
  s.RegFunction("set_Item", DictSet);
  s.RegFunction("TryGetValue", DictTryGetValue);
  s.RegFunction("ContainsKey", DictContainsKey);
  s.RegFunction("Remove", DictRemove);
  s.RegFunction("Clear", DictClear);
  s.RegFunction("GetEnumerator", GetEnumerator);
  s.RegFunction("Items", Items);
  s.RegFunction("Keys", Keys);
  s.RegFunction("Values", Values);
  s.RegVar("Count", DictCount, nullptr);
  s.EndClass();
  s.BeginClass(&ScriptIterator::StaticType(), &Object::StaticType(), "Iterator");
  s.RegFunction("MoveNext", IterMoveNext);
  s.RegFunction("Reset", IterReset);
  s.RegVar("Current", IterCurrent, nullptr);
  s.EndClass();
  s.EndModule();
  s.EndModule();
}

}  // namespace tolk
