#include "output/design_checks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "pins/row_values.h"
#include "platform/text_map.h"
#include "report/message.h"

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

// Whether the pins of places [begin, end) carry two different non-empty SENBANs.
bool HasSeveralWireNumbers(const OrderedTable& table, std::size_t begin, std::size_t end) {
  std::string_view first;
  for (std::size_t k = begin; k < end; ++k) {
    const std::string_view number = WireNumberAt(table, k);
    if (number.empty()) continue;
    if (first.empty()) first = number;
    if (number != first) return true;
  }
  return false;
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

constexpr std::uint32_t kNotShared = static_cast<std::uint32_t>(-1);

// A wire number that several nets carry: its first pin's place and the first
// places of those nets, in table order.
struct WireNets {
  std::string_view number;
  std::uint32_t first_pin;
  std::vector<std::uint32_t> nets;
};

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

void CheckWireNumbers(const OrderedTable& table, const FindingSink& found) {
  std::string listed;
  for (std::size_t k = 0; k < PlaceCount(table);) {
    const std::size_t end = NetEnd(table, k);
    if (!SubnetOf(table, k).empty() && HasSeveralWireNumbers(table, k, end)) {
      listed.clear();
      for (std::string_view number : WireNumbersOf(table, k, end)) {
        if (!listed.empty()) listed += ',';
        listed += '<';
        listed += number;
        listed += '>';
      }
      found(FillMessage(kSeveralWireNumbers, {SubnetOf(table, k), listed}), k);
    }
    k = end;
  }
}

void CheckSharedWireNumbers(const OrderedTable& table, const FindingSink& found) {
  // Per wire number: its first pin, the last net that carried it, and its
  // entry among the shared ones once a second net does. Most nets carry one
  // number, which their pins repeat: only a change of number is looked up.
  struct Carried {
    std::uint32_t first_pin;
    std::uint32_t last_net;
    std::uint32_t shared = kNotShared;
  };
  TextMap<Carried> carried;
  std::vector<WireNets> shared;
  for (std::size_t k = 0; k < PlaceCount(table);) {
    const std::size_t end = NetEnd(table, k);
    if (SubnetOf(table, k).empty()) {
      k = end;
      continue;
    }
    const auto net = static_cast<std::uint32_t>(k);
    std::string_view last;
    for (std::size_t n = k; n < end; ++n) {
      const std::string_view number = Value(table.pins, RecordAt(table, n), SENBAN);
      if (number.empty() || number == last) continue;
      last = number;
      const auto [at, added] =
          carried.try_emplace(number, Carried{static_cast<std::uint32_t>(n), net});
      Carried& wire = at.value();
      if (added || wire.last_net == net) continue;
      if (wire.shared == kNotShared) {
        wire.shared = static_cast<std::uint32_t>(shared.size());
        shared.push_back({number, wire.first_pin, {wire.last_net}});
      }
      shared[wire.shared].nets.push_back(net);
      wire.last_net = net;
    }
    k = end;
  }
  std::sort(shared.begin(), shared.end(),
            [](const WireNets& a, const WireNets& b) { return a.first_pin < b.first_pin; });
  TextMap<std::uint32_t> owner;
  std::vector<std::uint32_t> group;
  std::string listed;
  for (const WireNets& wire : shared) {
    if (HangTogether(table, wire.nets, owner, group)) continue;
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

void CheckWireNumberJoins(const OrderedTable& table, const KeptColumns& kept,
                          const std::vector<std::uint32_t>& joined, const FindingSink& found) {
  if (joined.empty()) return;
  std::string listed;
  for (std::size_t k = 0; k < PlaceCount(table);) {
    const std::size_t end = NetEnd(table, k);
    // A joined net holds the joined pins only: its first pin tells.
    if (std::binary_search(joined.begin(), joined.end(), table.order[k])) {
      listed.clear();
      for (std::size_t n = k; n < end; ++n) {
        if (n > k) listed += kListSeparator;
        listed += PinNameInFinding(table, kept, RecordAt(table, n));
      }
      found(FillMessage(kWireNumberJoin, {Value(table.pins, RecordAt(table, k), SENBAN), listed}),
            k);
    }
    k = end;
  }
}
