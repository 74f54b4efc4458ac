// The program's one hash table and its one hash for texts. Keys are views:
// the texts they show must outlive the map.
#pragma once

#include <tsl/robin_map.h>
#include <tsl/robin_set.h>
#include <cstddef>
#include <functional>
#include <string_view>

struct TextHash {
  std::size_t operator()(std::string_view text) const noexcept {
    return std::hash<std::string_view>{}(text);
  }
};

template <class Value, class Key = std::string_view, class Hash = TextHash>
using TextMap = tsl::robin_map<Key, Value, Hash>;

template <class Key = std::string_view, class Hash = TextHash>
using TextSet = tsl::robin_set<Key, Hash>;
