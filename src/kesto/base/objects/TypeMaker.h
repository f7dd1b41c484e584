// Builds a TypeInfo from a class at compile time. Included by Object.h; include that instead.
#pragma once

#include <cstdint>

namespace KestoEngine {

template <class T>
class Fields;

namespace detail {

// Components answer their hooks through HookMaskOf<T>() and may set `static constexpr int
// kPriority`; anything else gets zero.
template <class T>
uint32_t HooksOf() {
  if constexpr (requires { T::template HookMaskOf<T>(); })
    return T::template HookMaskOf<T>();
  else
    return 0;
}

template <class T>
int PriorityOf() {
  if constexpr (requires { T::kPriority; })
    return T::kPriority;
  else
    return 0;
}

// Only a class's own Describe counts: an inherited one takes Fields<Base>&, not Fields<T>&.
template <class T>
void (*DescribeOf())(FieldTable&) {
  if constexpr (requires { static_cast<void (*)(Fields<T>&)>(&T::Describe); })
    return [](FieldTable& table) {
      Fields<T> fields(table);
      T::Describe(fields);
    };
  else
    return nullptr;
}

template <class T>
const TypeInfo& MakeType(const char* name) {
  static TypeInfo info{name,         &T::Super::StaticType(), FactoryOf<T>(), DescribeOf<T>(),
                       HooksOf<T>(), PriorityOf<T>()};
  TypeRegistry::Add(info);
  return info;
}

}  // namespace detail
}  // namespace KestoEngine
