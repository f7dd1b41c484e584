// In-place shuffling of arrays, as the sound items' random pick uses it.
#pragma once

#include <span>
#include <utility>

#include "kesto/base/maths/Random.h"

namespace Corvath {

class ArrayExtensions {
 public:
  // Swaps every element i, in order, with an element j drawn from the whole array by the
  // engine's shared generator, Range(0, n) (upper bound excluded). This is not the Fisher-Yates
  // form, and its outcomes are not uniform; sound picks rely on it as it is. An empty array draws
  // nothing.
  template <class T>
  static void Shuffle(std::span<T> array) {
    Shuffle(array, KestoEngine::Random::Shared());
  }
  // The same with another generator: anything with Range(int min, int max).
  template <class T, class Generator>
  static void Shuffle(std::span<T> array, Generator& random) {
    const int n = static_cast<int>(array.size());
    for (int i = 0; i < n; ++i) {
      const int j = random.Range(0, n);
      std::swap(array[i], array[j]);
    }
  }
};

}  // namespace Corvath
