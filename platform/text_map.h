// The program's one hash table and its one hash for texts. Keys are views:
// the texts they show must outlive the map.
#pragma once

#include <tsl/robin_map.h>
#include <tsl/robin_set.h>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

struct TextHash {
  std::size_t operator()(std::string_view text) const noexcept {
    return std::hash<std::string_view>{}(text);
  }
};

// kStoreHash keeps each key's hash beside it, so that a probe compares texts
// only when their hashes agree.
template <class Value, class Key = std::string_view, class Hash = TextHash,
          class Equal = std::equal_to<Key>, bool kStoreHash = false>
using TextMap =
    tsl::robin_map<Key, Value, Hash, Equal, std::allocator<std::pair<Key, Value>>, kStoreHash>;

template <class Key = std::string_view, class Hash = TextHash, class Equal = std::equal_to<Key>,
          bool kStoreHash = false>
using TextSet = tsl::robin_set<Key, Hash, Equal, std::allocator<Key>, kStoreHash>;
