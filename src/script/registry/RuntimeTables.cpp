// The language runtime's tables: the string list, in the runtime's collections module.
#include <string>
#include <vector>

#include "script/registry/LuaBinder.h"
#include "tolk/Collections.h"
#include "tolk/StringList.h"
#include "tolk/binding/Binder.h"

namespace Corvath {

// Builds the script table for a list of strings inside the Collections module. Each element
// operation is a small lambda that passes its arguments to the native list, and indexing is
// offered under both the dotted accessor names and the get_Item and set_Item names, which run the
// same code. Calls that take a comparer accept only nil and otherwise throw.
void RegisterRuntimeCollections(tolk::Binder& b) {
  using L = tolk::StringList;
  b.BeginModule("Collections");
  b.Class<L, KestoEngine::Object>("List_string", "System.Collections.List<string>")
      .Constructor<[] { return KestoEngine::MakeRef<L>(); },
                   [](int32_t capacity) {
                     // The capacity is checked but not used to reserve room: -1 throws, while 0
                     // and 16 both give the same empty list.
                     if (capacity < 0) throw KestoEngine::ArgumentOutOfRangeException("capacity");
                     return KestoEngine::MakeRef<L>();
                   },
                   [](std::vector<std::string> items) {
                     // The vector was received by value, so it can be moved on instead of copied
                     // again.
                     return KestoEngine::MakeRef<L>(std::move(items));
                   }>({"collection"})
      .Function<[](L& l, int32_t i) { return l.Get(i); }>(".geti", {"index"})
      .Function<[](L& l, int32_t i) { return l.Get(i); }>("get_Item", {"index"})
      .Function<[](L& l, int32_t i, std::string v) { l.Set(i, std::move(v)); }>(".seti",
                                                                                {"index", "value"})
      .Function<[](L& l, int32_t i, std::string v) { l.Set(i, std::move(v)); }>("set_Item",
                                                                                {"index", "value"})
      .Function<[](L& l, std::string v) { l.Add(std::move(v)); }>("Add", {"item"})
      .Function<&L::Clear>("Clear")
      .Function<[](L& l, std::string v) { return l.Contains(v); }>("Contains", {"item"})
      .Function<[](L& l, L::Predicate p) { return l.Exists(p); }>("Exists", {"match"})
      .Function<[](L& l, L::Predicate p) { return l.Find(p); }>("Find", {"match"})
      .Function<[](L& l) {
        // The loop gets a separate list filled at this moment, so a script that adds or removes
        // entries while iterating does not change what the iterator walks over.
        auto items = KestoEngine::MakeRef<tolk::ScriptList>();
        for (const std::string& s : l.Items()) items->Add(tolk::Variant(s));
        return KestoEngine::MakeRef<tolk::ScriptIterator>(items, tolk::ScriptIterator::What::Items);
      }>("GetEnumerator")
      .Function<[](L& l, int32_t i, std::string v) { l.Insert(i, std::move(v)); }>(
          "Insert", {"index", "item"})
      .Function<[](L& l, std::string v) { return l.Remove(v); }>("Remove", {"item"})
      .Function<[](L& l, L::Predicate p) { return l.RemoveAll(p); }>("RemoveAll", {"match"})
      .Function<[](L& l, int32_t i) { l.RemoveAt(i); }>("RemoveAt", {"index"})
      .Function<[](L& l) { l.Sort(); }, [](L& l, L::Comparison c) { l.Sort(c); },
                // A comparer object: scripts can only pass nil, the default order.
                [](L& l, KestoEngine::Object* comparer) {
                  // Tested before sorting, so a rejected call leaves the order as it was.
                  if (comparer)
                    throw KestoEngine::ArgumentException("the comparer must be nil here");
                  l.Sort();
                },
                [](L& l, int32_t index, int32_t count, KestoEngine::Object* comparer) {
                  if (comparer)
                    throw KestoEngine::ArgumentException("the comparer must be nil here");
                  // The range is passed on as given; this binding checks only the comparer.
                  l.Sort(index, count);
                }>("Sort", {"index", "count", "comparer"})
      .Variable<[](L& l) { return &l; }>("this")
      .Variable<&L::Count>("Count");
  b.EndModule();
}

}  // namespace Corvath
