// In-place shuffling of arrays, as the sound items' random pick uses it.
#pragma once

#include <span>
#include <utility>

namespace Corvath {

class ArrayExtensions {
 public:
  // Swaps every element i, in order, with an element j drawn from the whole array by
  // random.Range(0, n) (upper bound excluded). This is not the Fisher-Yates form, and its
  // outcomes are not uniform; sound picks rely on it as it is. An empty array draws nothing.
  template <class T, class Random>
  static void Shuffle(std::span<T> array, Random& random) {
    const int n = static_cast<int>(array.size());
    for (int i = 0; i < n; ++i) {
      const int j = random.Range(0, n);
      std::swap(array[i], array[j]);
    }
  }
};

}  // namespace Corvath
