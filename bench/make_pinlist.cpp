// Writes a pin list of a given number of rows, the same bytes for the same
// seed on every platform: the CAD export's layout (quoted values, tabs,
// CR LF), its mix of nets, branch segments, lone sub-nets and off-sheet
// connectors, and Shift-JIS symbol names and descriptions.
//
//   fromto_make_pinlist PATH ROWS [CODES [SEED]]
//
// ROWS counts the rows after the header; CODES (default ROWS / 50) is the
// number of cross-reference codes. About 5% of the rows are connector rows
// at the default density, 10% branch pins, 5% lone sub-nets.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// splitmix64: fully defined, unlike the standard distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // 0 .. n-1
  std::int64_t Below(std::int64_t n) {
    return static_cast<std::int64_t>(Next() % std::uint64_t(n));
  }
  std::int64_t Between(std::int64_t low, std::int64_t high) { return low + Below(high - low + 1); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::uint64_t state_;
};

struct SymbolKind {
  std::string_view tag;
  std::string_view name;  // Shift-JIS
  std::vector<std::string_view> pins;
};

const std::vector<SymbolKind>& SymbolKinds() {
  static const std::vector<SymbolKind> kinds = {
      {"CB", "\x94\x7a\x90\xfc\x97\x70\x8e\xd5\x92\x66\x8a\xed", {"1", "2", "3", "4", "5", "6"}},
      {"MC",
       "\x93\x64\x8e\xa5\x90\xda\x90\x47\x8a\xed",
       {"1", "2", "3", "4", "5", "6", "A1", "A2", "13", "14"}},
      {"THR", "\x83\x54\x81\x5b\x83\x7d\x83\x8b\x83\x8a\x83\x8c\x81\x5b", {"95", "96", "97", "98"}},
      {"RY",
       "\x95\xe2\x8f\x95\x83\x8a\x83\x8c\x81\x5b",
       {"A1", "A2", "11", "12", "14", "21", "22", "24"}},
      {"TB",
       "\x92\x5b\x8e\x71\x91\xe4",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}},
      {"PB", "\x89\x9f\x82\xb5\x83\x7b\x83\x5e\x83\x93", {"13", "14", "21", "22"}},
      {"PL", "\x95\x5c\x8e\xa6\x93\x94", {"X1", "X2"}},
      {"SOL", "\x83\x5c\x83\x8c\x83\x6d\x83\x43\x83\x68\x83\x6f\x83\x8b\x83\x75", {"1", "2"}},
      {"M", "\x93\x64\x93\xae\x8b\x40", {"U", "V", "W", "E"}},
      {"F", "\x83\x71\x83\x85\x81\x5b\x83\x59", {"1", "2"}},
      {"COS", "\x90\xd8\x91\xd6\x83\x58\x83\x43\x83\x62\x83\x60", {"1", "2", "3", "4"}},
      {"TR", "\x83\x5e\x83\x43\x83\x7d", {"2", "7", "5", "8", "6"}},
      {"LS", "\x83\x8a\x83\x7e\x83\x62\x83\x67\x83\x58\x83\x43\x83\x62\x83\x60", {"C", "NO", "NC"}},
      {"PRX", "\x8b\xdf\x90\xda\x83\x5a\x83\x93\x83\x54", {"BN", "BK", "BU"}},
  };
  return kinds;
}

// Descriptions: an area and a signal, Shift-JIS.
constexpr std::array<std::string_view, 8> kAreas = {
    "\x8e\xe5\x89\xf1\x98\x48",                          // main circuit
    "\x90\xa7\x8c\xe4\x89\xf1\x98\x48",                  // control circuit
    "\x91\x80\x8d\xec\x94\xd5",                          // control panel
    "\x94\xc0\x91\x97\x83\x52\x83\x93\x83\x78\x83\x41",  // conveyor
    "\x8f\xb8\x8d\x7e\x8b\x40",                          // lift
    "\x83\x7c\x83\x93\x83\x76",                          // pump
    "\x97\xe2\x8b\x70\x83\x74\x83\x40\x83\x93",          // cooling fan
    "\x93\x64\x8c\xb9",                                  // power supply
};
constexpr std::array<std::string_view, 9> kSignals = {
    "\x94\xf1\x8f\xed\x92\xe2\x8e\x7e",  // emergency stop
    "\x8b\x4e\x93\xae\x8e\x77\x97\xdf",  // start command
    "\x92\xe2\x8e\x7e\x8e\x77\x97\xdf",  // stop command
    "\x89\x5e\x93\x5d\x95\x5c\x8e\xa6",  // running lamp
    "\x88\xd9\x8f\xed\x95\x5c\x8e\xa6",  // fault lamp
    "R\x91\x8a",                         // R phase
    "S\x91\x8a",
    "T\x91\x8a",
    "\x93\xfc\x97\xcd",  // input
};
constexpr std::string_view kCrossSheet = "\x83\x79\x81\x5b\x83\x57\x8a\xd4\x90\xda\x91\xb1";

// A prefix and a number; appended rather than added, which GCC 12 misreads at -O3.
std::string Named(std::string_view prefix, std::int64_t number) {
  std::string text(prefix);
  text += std::to_string(number);
  return text;
}

struct Row {
  std::string senban, subnet, x, y, symhandle, pinno, ident, branchno, branchindex, code, symbol,
      description;
};

struct Symbol {
  int kind;
  int number;
  std::size_t next_pin = 0;
};

struct Page {
  std::vector<Row> rows;
  std::vector<int> open_symbols;  // indexes into symbols_ with pins left
};

constexpr int kPinsPerPage = 150;

class Generator {
 public:
  Generator(std::int64_t rows, std::int64_t codes, std::uint64_t seed) : random_(seed) {
    // Each code has two rows (from, to) or three (a second to-sheet).
    for (std::int64_t c = 0; c < codes; ++c) code_rows_.push_back(random_.Chance(50) ? 3 : 2);
    std::int64_t connector_rows = 0;
    for (int r : code_rows_) connector_rows += r;
    branch_left_ = rows / 10;
    lone_left_ = rows / 20;
    plain_left_ = std::max<std::int64_t>(0, rows - connector_rows - branch_left_ - lone_left_);
    connector_left_ = connector_rows;
    // The sub-nets that codes join hold 5 pins each on average; where the
    // plain rows cannot fill them (very many codes), some pass through a
    // sheet with connectors only.
    double wanted = 5.0 * 2.2 * static_cast<double>(codes);
    fill_percent_ =
        wanted <= 0
            ? 100
            : std::min(100, static_cast<int>(50.0 * static_cast<double>(plain_left_) / wanted));
  }

  void Generate() {
    while (plain_left_ + connector_left_ + branch_left_ + lone_left_ > 0) {
      std::int64_t chain_weight = connector_left_ * (1 + 4 * fill_percent_ / 100);
      std::int64_t pick = random_.Below(plain_left_ + chain_weight + branch_left_ + lone_left_);
      if ((pick -= plain_left_) < 0) {
        Net(page_);
      } else if ((pick -= chain_weight) < 0) {
        Chain();
      } else if ((pick -= branch_left_) < 0) {
        Branch();
      } else {
        Lone();
      }
      if (static_cast<int>(PageAt(page_).rows.size()) >= kPinsPerPage) ++page_;
    }
  }

  bool Write(std::ostream& out) {
    const char* columns[] = {"SENBAN",      "PAGE",   "SUBNET",     "LOC_X",    "LOC_Y",
                             "SYMHANDLE",   "PINNO",  "IDENT",      "BRANCHNO", "BRANCHINDEX",
                             "NX_REF_CODE", "SYMBOL", "DESCRIPTION"};
    std::string text = "FROM-TO LIST\r\n";
    for (std::size_t i = 0; i < std::size(columns); ++i) {
      text += i ? "\t\"" : "\"";
      text += columns[i];
      text += '"';
    }
    text += "\r\n";
    for (std::size_t p = 0; p < pages_.size(); ++p) {
      std::vector<Row>& rows = pages_[p].rows;
      // The export lists a sheet's rows in drawing order, not by net.
      for (std::size_t i = rows.size(); i > 1; --i) {
        std::swap(rows[i - 1], rows[static_cast<std::size_t>(random_.Below(std::int64_t(i)))]);
      }
      std::string page = std::to_string(p + 1);
      for (const Row& row : rows) {
        const std::string* values[] = {
            &row.senban,    &page,       &row.subnet,     &row.x,        &row.y,
            &row.symhandle, &row.pinno,  &row.ident,      &row.branchno, &row.branchindex,
            &row.code,      &row.symbol, &row.description};
        for (std::size_t i = 0; i < std::size(values); ++i) {
          text += i ? "\t\"" : "\"";
          text += *values[i];
          text += '"';
        }
        text += "\r\n";
      }
      if (text.size() > (1 << 20)) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
      }
      rows = {};
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out.flush());
  }

 private:
  Page& PageAt(std::size_t page) {
    if (pages_.size() <= page) pages_.resize(page + 1);
    return pages_[page];
  }

  std::string NewWire() { return std::to_string(100 + wires_++); }
  std::string NewSubnet() { return Named("N", ++subnets_); }

  std::string Description() {
    return std::string(kAreas[static_cast<std::size_t>(random_.Below(kAreas.size()))]) + " " +
           std::string(kSignals[static_cast<std::size_t>(random_.Below(kSignals.size()))]);
  }

  void Place(Row& row) {
    row.x = std::to_string(10 + 5 * random_.Below(81));
    row.y = std::to_string(10 + 5 * random_.Below(56));
    if (random_.Chance(10)) row.x += ".5";
  }

  // A pin of a symbol on the page: mostly one already drawn there.
  Row Pin(std::size_t page, const std::string& wire, const std::string& subnet,
          const std::string& description) {
    Page& sheet = PageAt(page);
    if (sheet.open_symbols.empty() || random_.Chance(30)) {
      int kind = static_cast<int>(random_.Below(static_cast<std::int64_t>(SymbolKinds().size())));
      symbols_.push_back({kind, ++symbols_of_kind_[static_cast<std::size_t>(kind)]});
      sheet.open_symbols.push_back(static_cast<int>(symbols_.size() - 1));
    }
    std::size_t pick = static_cast<std::size_t>(
        random_.Below(static_cast<std::int64_t>(sheet.open_symbols.size())));
    int id = sheet.open_symbols[pick];
    Symbol& symbol = symbols_[static_cast<std::size_t>(id)];
    const SymbolKind& kind = SymbolKinds()[static_cast<std::size_t>(symbol.kind)];
    Row row;
    row.senban = wire;
    row.subnet = subnet;
    Place(row);
    row.symhandle = Named("H", id + 1);
    row.pinno = std::string(kind.pins[symbol.next_pin++]);
    row.ident = "P";
    row.symbol =
        std::string(kind.tag) + std::to_string(symbol.number) + " " + std::string(kind.name);
    row.description = description;
    if (symbol.next_pin == kind.pins.size()) {
      sheet.open_symbols[pick] = sheet.open_symbols.back();
      sheet.open_symbols.pop_back();
    }
    return row;
  }

  void AddPins(std::size_t page, const std::string& wire, const std::string& subnet,
               const std::string& description, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
      PageAt(page).rows.push_back(Pin(page, wire, subnet, description));
    }
  }

  std::int64_t TakePlain(std::int64_t wanted) {
    std::int64_t count = std::min(wanted, plain_left_);
    plain_left_ -= count;
    return count;
  }

  // A net of 2 to 8 pins on one sheet.
  void Net(std::size_t page) {
    std::int64_t count = TakePlain(random_.Between(2, 8));
    AddPins(page, NewWire(), NewSubnet(), Description(), count);
  }

  // Sub-nets on consecutive sheets joined by one to three codes; the middle
  // sub-nets carry two codes. A three-row code reaches a further sheet too.
  void Chain() {
    static const int kCodesPerChain[] = {1, 1, 1, 1, 1, 1, 2, 2, 2, 3};
    int codes = kCodesPerChain[random_.Below(10)];
    std::string wire = NewWire();
    std::string description = Description();
    auto subnet_on = [&](std::size_t page) {
      std::string subnet = NewSubnet();
      if (random_.Chance(fill_percent_)) {
        AddPins(page, wire, subnet, description, TakePlain(random_.Between(2, 8)));
      }
      return subnet;
    };
    std::size_t page = page_;
    std::string from = subnet_on(page);
    for (int c = 0; c < codes && next_code_ < code_rows_.size(); ++c) {
      std::string code = Named("X", ++codes_made_);
      int rows = code_rows_[next_code_++];
      connector_left_ -= rows;
      std::size_t to_page = page + 1;
      std::string to = subnet_on(to_page);
      Connector(page, wire, from, code, "NXFR", to_page, description);
      Connector(to_page, wire, to, code, "NXTO", page, description);
      if (rows == 3) {
        std::size_t far_page = page + 2;
        Connector(far_page, wire, subnet_on(far_page), code, "NXTO", page, description);
      }
      page = to_page;
      from = to;
    }
  }

  void Connector(std::size_t page, const std::string& wire, const std::string& subnet,
                 const std::string& code, const char* ident, std::size_t other_page,
                 const std::string& description) {
    Row row;
    row.senban = wire;
    row.subnet = subnet;
    row.x = std::string(ident) == "NXTO" ? "10" : "410";
    row.y = std::to_string(10 + 5 * random_.Below(56));
    row.symhandle = Named("H", 900000000 + ++connectors_);
    row.pinno = "1";
    row.ident = ident;
    row.code = code;
    row.symbol = code + " " + std::to_string(other_page + 1);
    row.description = std::string(kCrossSheet) + " " + description;
    PageAt(page).rows.push_back(std::move(row));
  }

  // Branch segments named *WIRE-K, chained end pin to start pin; the key
  // order is shuffled, so chains grow at both ends.
  void Branch() {
    std::string wire = NewWire();
    std::string description = Description();
    int segments = static_cast<int>(random_.Between(2, 5));
    std::vector<int> keys(static_cast<std::size_t>(segments));
    for (int s = 0; s < segments; ++s) keys[static_cast<std::size_t>(s)] = s + 1;
    for (std::size_t i = keys.size(); i > 1; --i) {
      std::swap(keys[i - 1], keys[static_cast<std::size_t>(random_.Below(std::int64_t(i)))]);
    }
    Row joint;
    for (int s = 0; s < segments && branch_left_ > 0; ++s) {
      std::string subnet = Named("*" + wire + "-", keys[static_cast<std::size_t>(s)]);
      int pins = static_cast<int>(random_.Between(2, 4));
      for (int k = 0; k < pins && branch_left_ > 0; ++k) {
        // The first pin of a segment is the last pin of the one before.
        Row row = s > 0 && k == 0 ? joint : Pin(page_, wire, subnet, description);
        row.subnet = subnet;
        row.branchno = std::to_string(s + 1);
        row.branchindex = std::to_string(k + 1);
        joint = row;
        PageAt(page_).rows.push_back(std::move(row));
        --branch_left_;
      }
    }
  }

  // Two or three single-pin sub-nets on neighbouring sheets with one wire number.
  void Lone() {
    std::string wire = NewWire();
    std::string description = Description();
    int count = static_cast<int>(random_.Between(2, 3));
    for (int i = 0; i < count && lone_left_ > 0; ++i, --lone_left_) {
      std::size_t page = page_ + static_cast<std::size_t>(i);
      PageAt(page).rows.push_back(Pin(page, wire, NewSubnet(), description));
    }
  }

  Random random_;
  std::vector<int> code_rows_;
  std::size_t next_code_ = 0;
  std::int64_t plain_left_ = 0;
  std::int64_t connector_left_ = 0;
  std::int64_t branch_left_ = 0;
  std::int64_t lone_left_ = 0;
  int fill_percent_ = 100;
  std::vector<Page> pages_;
  std::size_t page_ = 0;
  std::vector<Symbol> symbols_;
  std::vector<int> symbols_of_kind_ = std::vector<int>(SymbolKinds().size());
  std::int64_t wires_ = 0;
  std::int64_t subnets_ = 0;
  std::int64_t codes_made_ = 0;
  std::int64_t connectors_ = 0;
};

bool ParseCount(const char* text, std::int64_t& value) {
  try {
    std::size_t used = 0;
    value = std::stoll(text, &used);
    return used == std::string_view(text).size() && value >= 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::int64_t rows = 0;
  std::int64_t codes = 0;
  std::int64_t seed = 1;
  if (argc < 3 || argc > 5 || !ParseCount(argv[2], rows) ||
      (argc > 3 && !ParseCount(argv[3], codes)) || (argc > 4 && !ParseCount(argv[4], seed))) {
    std::cerr << "usage: fromto_make_pinlist PATH ROWS [CODES [SEED]]\n";
    return 2;
  }
  if (argc <= 3) codes = rows / 50;
  Generator generator(rows, codes, static_cast<std::uint64_t>(seed));
  generator.Generate();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  if (!out || !generator.Write(out)) {
    std::cerr << "fromto_make_pinlist: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
