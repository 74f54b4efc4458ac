#include "output/design_checks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "pins/row_values.h"
#include "platform/text_map.h"
#include "report/message.h"

using enum RequiredColumn;

namespace {

std::string_view SubnetOf(const OrderedTable& table, std::size_t k) {
  return Value(table.pins, RecordAt(table, k), SUBNET);
}

// The end of the net that begins at pin k: one past its last pin. A pin
// without a sub-net is a net of its own.
std::size_t NetEnd(const OrderedTable& table, std::size_t k) {
  std::size_t end = k + 1;
  while (end < PlaceCount(table) && ContinuesNet(table, end)) ++end;
  return end;
}

std::string_view WireNumberAt(const OrderedTable& table, std::size_t k) {
  return Value(table.pins, RecordAt(table, k), SENBAN);
}

// The distinct non-empty SENBANs of places [begin, end), in order of first appearance.
std::vector<std::string_view> WireNumbersOf(const OrderedTable& table, std::size_t begin,
                                            std::size_t end) {
  std::vector<std::string_view> numbers;
  TextSet<> seen;
  for (std::size_t k = begin; k < end; ++k) {
    const std::string_view number = WireNumberAt(table, k);
    if (!number.empty() && seen.insert(number).second) numbers.push_back(number);
  }
  return numbers;
}

// Whether the nets that begin at `nets` form one group through the pins'
// SYMHANDLEs. `owner` and `group` are the caller's, reused.
bool HangTogether(const OrderedTable& table, const std::vector<std::uint32_t>& nets,
                  TextMap<std::uint32_t>& owner, std::vector<std::uint32_t>& group) {
  group.resize(nets.size());
  for (std::uint32_t n = 0; n < nets.size(); ++n) group[n] = n;
  const auto root = [&group](std::uint32_t n) {
    while (group[n] != n) n = group[n] = group[group[n]];
    return n;
  };
  owner.clear();
  std::size_t groups = nets.size();
  for (std::uint32_t n = 0; n < nets.size(); ++n) {
    const std::size_t end = NetEnd(table, nets[n]);
    for (std::size_t k = nets[n]; k < end; ++k) {
      const std::string_view handle = Value(table.pins, RecordAt(table, k), SYMHANDLE);
      if (handle.empty()) continue;
      const auto [at, added] = owner.try_emplace(handle, n);
      if (added) continue;
      const std::uint32_t a = root(at->second), b = root(n);
      if (a != b) {
        group[a] = b;
        --groups;
      }
    }
  }
  return groups == 1;
}

}  // namespace

std::string PinNameInFinding(const OrderedTable& table, const KeptColumns& kept,
                             const PinRecord& pin) {
  const PinTable& pins = table.pins;
  const std::string_view handle = Value(pins, pin, SYMHANDLE), number = Value(pins, pin, PINNO),
                         page = Value(pins, pin, PAGE);
  if (kept.symbol >= 0) {
    // Findings are few: the values are read for each alone.
    RowValues values;
    ShownValuesOf(pins, pin, kept, values);
    const std::string_view symbol = values[kept.symbol];
    if (!symbol.empty()) return FillMessage(kPinNameWithSymbol, {handle, number, symbol, page});
  }
  return FillMessage(kPinName, {handle, number, page});
}

void CheckUnwiredPins(const OrderedTable& table, const KeptColumns& kept,
                      const FindingSink& found) {
  for (std::size_t k = 0; k < PlaceCount(table);) {
    const std::size_t end = NetEnd(table, k);
    // A pin is not wired to itself.
    std::size_t other = k + 1;
    while (other < end && RepeatsPin(table, other)) ++other;
    if (other == end) {
      found(FillMessage(kUnwiredPin, {PinNameInFinding(table, kept, RecordAt(table, k))}), k);
    }
    k = end;
  }
}

namespace {

// A number a net carries, once per change along its pins.
struct Carried {
  std::uint64_t hash;  // of the number's text
  std::uint32_t pin;   // the place where the net's pins begin to carry it
  std::uint32_t net;   // the net's first place
};

// The numbers of `carried` (in table order) that pins of several nets carry.
std::vector<WireNets> SharedOf(const OrderedTable& table, const std::vector<Carried>& carried) {
  // A number seen twice, by its hash's bit in a filter that stays in the
  // caches: few are, and only those are gathered.
  int bits = 10;
  while ((std::size_t{1} << bits) < carried.size() * 16) ++bits;
  std::vector<std::uint64_t> seen(std::size_t{1} << (bits - 6));
  TextSet<std::uint64_t, std::hash<std::uint64_t>> twice;
  for (const Carried& c : carried) {
    const std::uint64_t bit = c.hash >> (64 - bits);
    std::uint64_t& word = seen[bit >> 6];
    const std::uint64_t mask = std::uint64_t{1} << (bit & 63);
    if (word & mask) twice.insert(c.hash);
    word |= mask;
  }
  std::vector<WireNets> shared;
  if (twice.empty()) return shared;
  std::vector<Carried> gathered;
  for (const Carried& c : carried) {
    if (twice.count(c.hash) != 0) gathered.push_back(c);
  }
  // By hash, then table order; texts that share a hash are told apart below.
  std::sort(gathered.begin(), gathered.end(), [](const Carried& a, const Carried& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.pin < b.pin;
  });
  std::vector<bool> taken(gathered.size());
  for (std::size_t i = 0; i < gathered.size(); ++i) {
    if (taken[i]) continue;
    const std::string_view number = Value(table.pins, RecordAt(table, gathered[i].pin), SENBAN);
    WireNets wire{number, gathered[i].pin, {}};
    for (std::size_t j = i; j < gathered.size() && gathered[j].hash == gathered[i].hash; ++j) {
      if (taken[j] || Value(table.pins, RecordAt(table, gathered[j].pin), SENBAN) != number) {
        continue;
      }
      taken[j] = true;
      if (wire.nets.empty() || wire.nets.back() != gathered[j].net) {
        wire.nets.push_back(gathered[j].net);
      }
    }
    if (wire.nets.size() > 1) shared.push_back(std::move(wire));
  }
  std::sort(shared.begin(), shared.end(),
            [](const WireNets& a, const WireNets& b) { return a.first_pin < b.first_pin; });
  TextMap<std::uint32_t> owner;
  std::vector<std::uint32_t> group;
  std::erase_if(shared,
                [&](const WireNets& wire) { return HangTogether(table, wire.nets, owner, group); });
  return shared;
}

}  // namespace

NetWireNumbers WalkWireNumbers(const OrderedTable& table, bool shared) {
  NetWireNumbers walk;
  std::vector<Carried> carried;
  const TextHash hash;
  for (std::size_t k = 0; k < PlaceCount(table);) {
    const std::size_t end = NetEnd(table, k);
    if (table.subnet_ranks[k] == kNoNetRank) {
      k = end;
      continue;
    }
    std::string_view first, last;
    bool several = false;
    for (std::size_t n = k; n < end; ++n) {
      const std::string_view number = WireNumberAt(table, n);
      if (number.empty() || number == last) continue;
      if (first.empty()) first = number;
      several = several || number != first;
      last = number;
      if (shared) {
        carried.push_back(
            {hash(number), static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(k)});
      }
    }
    if (several) walk.several.push_back(static_cast<std::uint32_t>(k));
    k = end;
  }
  if (shared) walk.shared = SharedOf(table, carried);
  return walk;
}

void CheckWireNumbers(const OrderedTable& table, const NetWireNumbers& walk,
                      const FindingSink& found) {
  std::string listed;
  for (const std::uint32_t k : walk.several) {
    listed.clear();
    for (std::string_view number : WireNumbersOf(table, k, NetEnd(table, k))) {
      if (!listed.empty()) listed += ',';
      listed += '<';
      listed += number;
      listed += '>';
    }
    found(FillMessage(kSeveralWireNumbers, {SubnetOf(table, k), listed}), k);
  }
}

void CheckWireNumbers(const OrderedTable& table, const FindingSink& found) {
  CheckWireNumbers(table, WalkWireNumbers(table, /*shared=*/false), found);
}

void CheckSharedWireNumbers(const OrderedTable& table, const NetWireNumbers& walk,
                            const FindingSink& found) {
  std::string listed;
  for (const WireNets& wire : walk.shared) {
    listed.clear();
    for (std::uint32_t net : wire.nets) {
      if (!listed.empty()) listed += ',';
      listed += '<';
      listed += SubnetOf(table, net);
      listed += '>';
    }
    found(FillMessage(kSharedWireNumber, {wire.number, listed}), wire.first_pin);
  }
}

void CheckSharedWireNumbers(const OrderedTable& table, const FindingSink& found) {
  CheckSharedWireNumbers(table, WalkWireNumbers(table, /*shared=*/true), found);
}

void CheckWireNumberJoins(const OrderedTable& table, const KeptColumns& kept,
                          const std::vector<std::uint32_t>& joined, const FindingSink& found) {
  if (joined.empty()) return;
  // A joined net holds the joined pins only: its first pin tells.
  std::vector<bool> is_joined(table.pins.records.size());
  for (const std::uint32_t record : joined) is_joined[record] = true;
  std::string listed;
  for (std::size_t k = 0; k < PlaceCount(table); k = NetEnd(table, k)) {
    if (!is_joined[table.order[k]]) continue;
    listed.clear();
    for (std::size_t n = k, end = NetEnd(table, k); n < end; ++n) {
      if (n > k) listed += kListSeparator;
      listed += PinNameInFinding(table, kept, RecordAt(table, n));
    }
    found(FillMessage(kWireNumberJoin, {Value(table.pins, RecordAt(table, k), SENBAN), listed}), k);
  }
}
