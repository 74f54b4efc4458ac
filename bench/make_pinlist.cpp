// Writes a pin list of a given number of rows, the same bytes for the same
// seed on every platform: the CAD export's layout (quoted values, tabs,
// CR LF), its mix of nets, branch segments, lone sub-nets and off-sheet
// connectors, Shift-JIS symbol names and descriptions, in the orders the
// export can list its rows in.
//
//   fromto_make_pinlist [--shape SHAPE] PATH ROWS [CODES [SEED]]
//
// ROWS counts the rows after the header; CODES (default ROWS / 50) is the
// number of cross-reference codes. About 5% of the rows are connector rows
// at the default density, 10% branch pins, 5% lone sub-nets. For the same
// arguments every shape holds the same pins; only the order of the rows,
// and the wide shape's columns, differ.
//
//   sheet   (default) sheet by sheet, each sheet's symbols in the order they
//           were drawn, a symbol's pins together: a net's pins lie spread
//           over its sheet, and over the sheets its connectors lead to
//   net     net by net: each sub-net's pins together, in the order the
//           sub-nets were drawn
//   random  the rows in random order
//   wide    as sheet, with 16 more columns of wire and part attributes
//           around SYMBOL (bench/WIDE.kvs reads them and shows none)
//
// The hostile shapes, with the sheet shape's columns and values, so that
// their rows are about as long; CODES is not used but by dense:
//   onenet    one net of all pins, sheet by sheet
//   chain     a chain of ROWS / 3 codes, each on two sub-nets, each sub-net
//             with one pin besides its connectors; the rows in random order
//   segments  branch segments of three pins, chained, sheet by sheet
//   lone      single-pin sub-nets in pairs of one wire number, sheet by sheet
//   dense     as sheet, dense with codes: CODES defaults to ROWS * 5 / 29
//             (50,000 codes in 290,000 rows)

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum class Shape { kSheet, kNet, kRandom, kWide, kOneNet, kChain, kSegments, kLone, kDense };

// splitmix64's finalizer.
std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// FNV-1a, mixed: attributes that follow from a wire or a symbol are worked
// out from it, so that they take nothing from the stream the nets come from.
std::uint64_t Hash(std::string_view text) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ULL;
  return Mix(h);
}

// splitmix64: fully defined, unlike the standard distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() { return Mix(state_ += 0x9e3779b97f4a7c15ULL); }
  // 0 .. n-1
  std::int64_t Below(std::int64_t n) {
    return static_cast<std::int64_t>(Next() % std::uint64_t(n));
  }
  std::int64_t Between(std::int64_t low, std::int64_t high) { return low + Below(high - low + 1); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::uint64_t state_;
};

template <std::size_t N>
std::string_view Pick(const std::array<std::string_view, N>& list, std::uint64_t key) {
  return list[key % N];
}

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

// What the wide shape adds: attributes of the wire, of the pin's end of it,
// and of the part, as a CAD suite's user-defined export fields hold them.
constexpr std::array<std::string_view, 8> kWireColumns = {
    "WIRE_TYPE", "WIRE_SIZE", "WIRE_COLOR", "WIRE_MARK", "TERMINAL", "STRIP", "LENGTH", "ROUTE"};
constexpr std::array<std::string_view, 8> kPartColumns = {
    "PART_NO", "MAKER", "RATING", "LOCATION", "ZONE", "LAYER", "REVISION", "NOTE"};
constexpr std::array<std::string_view, 8> kWireTypes = {"IV",     "KIV",    "HIV",  "VCTF",
                                                        "UL1007", "UL1015", "CV-S", "AE"};
constexpr std::array<std::string_view, 8> kWireSizes = {"0.3", "0.5", "0.75", "1.25",
                                                        "2",   "3.5", "5.5",  "8"};
constexpr std::array<std::string_view, 10> kColors = {
    "\x89\xa9", "\x90\xd4", "\x90\xc2", "\x94\x92", "\x8d\x95",  // yellow red blue white black
    "\x97\xce", "\x92\x83", "\x8a\x44", "\x9e\xf2", "\x8e\x87",  // green brown grey orange purple
};
constexpr std::array<std::string_view, 7> kTerminals = {"R1.25-3.5", "R1.25-4",  "R2-4", "R5.5-5",
                                                        "TC1.25-9",  "TE0.75-8", ""};
constexpr std::array<std::string_view, 4> kStrips = {"7", "8", "10", "12"};
constexpr std::array<std::string_view, 9> kRatings = {"AC200V", "AC100V", "DC24V", "3A",   "5A",
                                                      "10A",    "20A",    "0.4kW", "1.5kW"};
constexpr std::array<std::string_view, 4> kLayers = {
    "\x93\x64\x8b\x43",  // electrical
    "\x90\xa7\x8c\xe4",  // control
    "\x93\xae\x97\xcd",  // power
    "\x8c\x76\x91\x95",  // instrumentation
};
constexpr std::array<std::string_view, 5> kNotes = {
    "\x97\x5c\x94\xf5",                          // spare
    "\x97\x76\x8a\x6d\x94\x46",                  // to be checked
    "\x94\xd5\x8a\x4f",                          // outside the panel
    "\x8c\xbb\x8f\xea\x94\x7a\x90\xfc",          // wired on site
    "\x92\x5b\x8e\x71\x91\xe4\x8c\x6f\x97\x52",  // through a terminal block
};

// A prefix and a number; appended rather than added, which GCC 12 misreads at -O3.
std::string Named(std::string_view prefix, std::int64_t number) {
  std::string text(prefix);
  text += std::to_string(number);
  return text;
}

struct Subnet {
  std::string name;
  std::uint32_t drawn;  // the order in which the sub-nets were drawn
};

struct Row {
  std::string senban, subnet, x, y, symhandle, pinno, ident, branchno, branchindex, code, symbol,
      description;
  std::uint32_t subnet_drawn = 0;
  std::uint64_t symbol_drawn = 0;  // the symbol's place in its sheet's drawing order
  int kind = -1;                   // of the symbol; -1 for a connector
};

// A row as it is written, with what orders it.
struct Line {
  std::uint32_t page;
  std::uint32_t subnet_drawn;
  std::uint64_t symbol_drawn;
  std::string text;
};

struct Symbol {
  int kind;
  int number;
  std::uint64_t drawn;
  std::size_t next_pin = 0;
};

struct Page {
  std::int64_t rows = 0;
  std::vector<int> open_symbols;  // indexes into symbols_ with pins left
};

constexpr int kPinsPerPage = 150;

void AppendCell(std::string& text, std::string_view value) {
  text += text.empty() || text.back() == '\n' ? "\"" : "\t\"";
  text += value;
  text += '"';
}

class Generator {
 public:
  Generator(Shape shape, std::int64_t rows, std::int64_t codes, std::uint64_t seed)
      : shape_(shape), random_(seed) {
    lines_.reserve(static_cast<std::size_t>(rows));
    switch (shape) {
      case Shape::kOneNet:
      case Shape::kChain:
        plain_left_ = rows;
        return;
      case Shape::kSegments:
        branch_left_ = rows;
        segment_pins_ = 3;
        return;
      case Shape::kLone:
        lone_left_ = rows;
        lone_pins_ = 2;
        return;
      default:
        break;
    }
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
    if (shape_ == Shape::kOneNet) return OneNet();
    if (shape_ == Shape::kChain) return ChainOfCodes();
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
      if (PageAt(page_).rows >= kPinsPerPage) ++page_;
    }
  }

  bool Write(std::ostream& out) {
    std::vector<std::uint32_t> order(lines_.size());
    std::iota(order.begin(), order.end(), 0u);
    // Every key ends in the row's index, so any sort gives the same order.
    auto by = [&](auto key) {
      std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::make_pair(key(lines_[a]), a) < std::make_pair(key(lines_[b]), b);
      });
    };
    switch (shape_) {
      case Shape::kNet:
        by([](const Line& line) { return std::make_pair(line.subnet_drawn, line.symbol_drawn); });
        break;
      case Shape::kRandom:
      case Shape::kChain:
        for (std::size_t i = order.size(); i > 1; --i) {
          std::swap(order[i - 1], order[static_cast<std::size_t>(random_.Below(std::int64_t(i)))]);
        }
        break;
      default:
        by([](const Line& line) { return std::make_pair(line.page, line.symbol_drawn); });
        break;
    }

    std::string text = "FROM-TO LIST\r\n";
    std::string title;
    for (std::string_view column : {"SENBAN", "PAGE", "SUBNET", "LOC_X", "LOC_Y", "SYMHANDLE",
                                    "PINNO", "IDENT", "BRANCHNO", "BRANCHINDEX", "NX_REF_CODE"}) {
      AppendCell(title, column);
    }
    if (shape_ == Shape::kWide) {
      for (std::string_view column : kWireColumns) AppendCell(title, column);
    }
    AppendCell(title, "SYMBOL");
    if (shape_ == Shape::kWide) {
      for (std::string_view column : kPartColumns) AppendCell(title, column);
    }
    AppendCell(title, "DESCRIPTION");
    text += title;
    text += "\r\n";
    for (std::uint32_t i : order) {
      text += lines_[i].text;
      if (text.size() > (1 << 20)) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
      }
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out.flush());
  }

 private:
  Page& PageAt(std::size_t page) {
    if (pages_.size() <= page) pages_.resize(page + 1);
    return pages_[page];
  }

  void Emit(std::size_t page, const Row& row) {
    std::string text;
    const std::string page_text = std::to_string(page + 1);
    for (const std::string* value :
         {&row.senban, &page_text, &row.subnet, &row.x, &row.y, &row.symhandle, &row.pinno,
          &row.ident, &row.branchno, &row.branchindex, &row.code}) {
      AppendCell(text, *value);
    }
    if (shape_ == Shape::kWide) AppendWireAttributes(text, row);
    AppendCell(text, row.symbol);
    if (shape_ == Shape::kWide) AppendPartAttributes(text, row, page);
    AppendCell(text, row.description);
    text += "\r\n";
    lines_.push_back(
        {static_cast<std::uint32_t>(page), row.subnet_drawn, row.symbol_drawn, std::move(text)});
    ++PageAt(page).rows;
  }

  // Type, size and colour belong to the wire; the end's terminal, strip and
  // length to the pin. A connector has no end of its own.
  static void AppendWireAttributes(std::string& text, const Row& row) {
    std::uint64_t wire = Hash(row.senban);
    AppendCell(text, Pick(kWireTypes, wire));
    AppendCell(text, Pick(kWireSizes, wire >> 8));
    AppendCell(text, Pick(kColors, wire >> 16));
    AppendCell(text, "M" + row.senban);
    if (row.kind < 0) {
      for (int i = 0; i < 4; ++i) AppendCell(text, "");
      return;
    }
    std::uint64_t end = Mix(row.symbol_drawn ^ Hash(row.pinno));
    AppendCell(text, Pick(kTerminals, end));
    AppendCell(text, Pick(kStrips, end >> 8));
    AppendCell(text, std::to_string(300 + 50 * ((end >> 16) % 43)));
    AppendCell(text, Named("D", static_cast<std::int64_t>(1 + (wire >> 24) % 12)));
  }

  // Part number, maker, rating and place belong to the symbol; the zone
  // follows from the pin's position, the revision from the sheet.
  static void AppendPartAttributes(std::string& text, const Row& row, std::size_t page) {
    std::uint64_t part = Mix(row.symbol_drawn);
    if (row.kind < 0) {
      for (int i = 0; i < 4; ++i) AppendCell(text, "");
    } else {
      std::string tag(SymbolKinds()[static_cast<std::size_t>(row.kind)].tag);
      AppendCell(text, tag + "-" + std::to_string(1000 + (part % 4) * 1111));
      AppendCell(text, Named("MK", static_cast<std::int64_t>(1 + (part >> 8) % 12)));
      AppendCell(text, Pick(kRatings, part >> 16));
      AppendCell(text, (part >> 24) % 5
                           ? Named("+CP", static_cast<std::int64_t>(1 + (part >> 32) % 3))
                           : std::string("+FLD"));
    }
    std::int64_t x = std::stoll(row.x);
    std::int64_t y = std::stoll(row.y);
    std::string zone(1, static_cast<char>('A' + y / 50));
    zone += std::to_string(1 + x / 50);
    AppendCell(text, zone);
    AppendCell(text, Pick(kLayers, Hash(row.senban) >> 32));
    AppendCell(text, std::string(1, static_cast<char>('A' + Mix(page) % 4)));
    AppendCell(text, (part >> 40) % 8 ? std::string_view() : Pick(kNotes, part >> 48));
  }

  std::string NewWire() { return std::to_string(100 + wires_++); }
  Subnet NewSubnet() { return {Named("N", ++subnets_), subnets_drawn_++}; }

  // Two statements: the operands of one + may be evaluated in either order.
  std::string Description() {
    std::string text(kAreas[static_cast<std::size_t>(random_.Below(kAreas.size()))]);
    text += ' ';
    text += kSignals[static_cast<std::size_t>(random_.Below(kSignals.size()))];
    return text;
  }

  void Place(Row& row) {
    row.x = std::to_string(10 + 5 * random_.Below(81));
    row.y = std::to_string(10 + 5 * random_.Below(56));
    if (random_.Chance(10)) row.x += ".5";
  }

  // A pin of a symbol on the page: mostly one already drawn there.
  Row Pin(std::size_t page, const std::string& wire, const Subnet& subnet,
          const std::string& description) {
    Page& sheet = PageAt(page);
    if (sheet.open_symbols.empty() || random_.Chance(30)) {
      int kind = static_cast<int>(random_.Below(static_cast<std::int64_t>(SymbolKinds().size())));
      symbols_.push_back(
          {kind, ++symbols_of_kind_[static_cast<std::size_t>(kind)], random_.Next()});
      sheet.open_symbols.push_back(static_cast<int>(symbols_.size() - 1));
    }
    std::size_t pick = static_cast<std::size_t>(
        random_.Below(static_cast<std::int64_t>(sheet.open_symbols.size())));
    int id = sheet.open_symbols[pick];
    Symbol& symbol = symbols_[static_cast<std::size_t>(id)];
    const SymbolKind& kind = SymbolKinds()[static_cast<std::size_t>(symbol.kind)];
    Row row;
    row.senban = wire;
    row.subnet = subnet.name;
    row.subnet_drawn = subnet.drawn;
    Place(row);
    row.symhandle = Named("H", id + 1);
    row.pinno = std::string(kind.pins[symbol.next_pin++]);
    row.ident = "P";
    row.symbol =
        std::string(kind.tag) + std::to_string(symbol.number) + " " + std::string(kind.name);
    row.description = description;
    row.symbol_drawn = symbol.drawn;
    row.kind = symbol.kind;
    if (symbol.next_pin == kind.pins.size()) {
      sheet.open_symbols[pick] = sheet.open_symbols.back();
      sheet.open_symbols.pop_back();
    }
    return row;
  }

  void AddPins(std::size_t page, const std::string& wire, const Subnet& subnet,
               const std::string& description, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) Emit(page, Pin(page, wire, subnet, description));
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
      Subnet subnet = NewSubnet();
      if (random_.Chance(fill_percent_)) {
        AddPins(page, wire, subnet, description, TakePlain(random_.Between(2, 8)));
      }
      return subnet;
    };
    std::size_t page = page_;
    Subnet from = subnet_on(page);
    for (int c = 0; c < codes && next_code_ < code_rows_.size(); ++c) {
      std::string code = Named("X", ++codes_made_);
      int rows = code_rows_[next_code_++];
      connector_left_ -= rows;
      std::size_t to_page = page + 1;
      Subnet to = subnet_on(to_page);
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

  void Connector(std::size_t page, const std::string& wire, const Subnet& subnet,
                 const std::string& code, std::string_view ident, std::size_t other_page,
                 const std::string& description) {
    Row row;
    row.senban = wire;
    row.subnet = subnet.name;
    row.subnet_drawn = subnet.drawn;
    row.x = ident == "NXTO" ? "10" : "410";
    row.y = std::to_string(10 + 5 * random_.Below(56));
    row.symhandle = Named("H", 900000000 + ++connectors_);
    row.pinno = "1";
    row.ident = ident;
    row.code = code;
    row.symbol = code + " " + std::to_string(other_page + 1);
    row.description = std::string(kCrossSheet) + " " + description;
    row.symbol_drawn = random_.Next();
    Emit(page, row);
  }

  // Every pin on one sub-net with one wire number, a sheet filled after another.
  void OneNet() {
    const std::string wire = NewWire();
    const Subnet subnet = NewSubnet();
    const std::string description = Description();
    for (; plain_left_ > 0; --plain_left_) {
      if (PageAt(page_).rows >= kPinsPerPage) ++page_;
      Emit(page_, Pin(page_, wire, subnet, description));
    }
  }

  // Code k ties sub-net k to sub-net k + 1, on the next sheet every 50
  // sub-nets; a pin on each sub-net besides its connectors.
  void ChainOfCodes() {
    const std::string wire = NewWire();
    const std::string description = Description();
    const std::int64_t codes = plain_left_ / 3;
    Subnet from = NewSubnet();
    std::int64_t left = plain_left_;
    auto page_of = [](std::int64_t k) { return static_cast<std::size_t>(k / 50); };
    for (std::int64_t k = 0; left > 0; ++k) {
      Emit(page_of(k), Pin(page_of(k), wire, from, description));
      --left;
      if (k == codes || left < 3) break;
      const Subnet to = NewSubnet();
      const std::string code = Named("X", ++codes_made_);
      Connector(page_of(k), wire, from, code, "NXFR", page_of(k + 1), description);
      Connector(page_of(k + 1), wire, to, code, "NXTO", page_of(k), description);
      left -= 2;
      from = to;
    }
    for (; left > 0; --left) Emit(page_of(codes), Pin(page_of(codes), wire, from, description));
    plain_left_ = 0;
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
      Subnet subnet{Named("*" + wire + "-", keys[static_cast<std::size_t>(s)]), subnets_drawn_++};
      int pins = segment_pins_ > 0 ? segment_pins_ : static_cast<int>(random_.Between(2, 4));
      for (int k = 0; k < pins && branch_left_ > 0; ++k) {
        // The first pin of a segment is the last pin of the one before.
        Row row = s > 0 && k == 0 ? joint : Pin(page_, wire, subnet, description);
        row.subnet = subnet.name;
        row.subnet_drawn = subnet.drawn;
        row.branchno = std::to_string(s + 1);
        row.branchindex = std::to_string(k + 1);
        joint = row;
        Emit(page_, row);
        --branch_left_;
      }
    }
  }

  // Two or three single-pin sub-nets on neighbouring sheets with one wire number.
  void Lone() {
    std::string wire = NewWire();
    std::string description = Description();
    int count = lone_pins_ > 0 ? lone_pins_ : static_cast<int>(random_.Between(2, 3));
    for (int i = 0; i < count && lone_left_ > 0; ++i, --lone_left_) {
      std::size_t page = page_ + static_cast<std::size_t>(i);
      Emit(page, Pin(page, wire, NewSubnet(), description));
    }
  }

  Shape shape_;
  Random random_;
  std::vector<int> code_rows_;
  std::size_t next_code_ = 0;
  std::int64_t plain_left_ = 0;
  std::int64_t connector_left_ = 0;
  std::int64_t branch_left_ = 0;
  std::int64_t lone_left_ = 0;
  int fill_percent_ = 100;
  int segment_pins_ = 0;  // 0: 2 to 4 pins a segment
  int lone_pins_ = 0;     // 0: 2 or 3 single pins of one wire number
  std::vector<Page> pages_;
  std::size_t page_ = 0;
  std::vector<Line> lines_;
  std::vector<Symbol> symbols_;
  std::vector<int> symbols_of_kind_ = std::vector<int>(SymbolKinds().size());
  std::int64_t wires_ = 0;
  std::int64_t subnets_ = 0;
  std::uint32_t subnets_drawn_ = 0;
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

bool ParseShape(std::string_view text, Shape& shape) {
  static const std::pair<std::string_view, Shape> kShapes[] = {
      {"sheet", Shape::kSheet},       {"net", Shape::kNet},       {"random", Shape::kRandom},
      {"wide", Shape::kWide},         {"onenet", Shape::kOneNet}, {"chain", Shape::kChain},
      {"segments", Shape::kSegments}, {"lone", Shape::kLone},     {"dense", Shape::kDense}};
  for (const auto& [name, value] : kShapes) {
    if (text == name) {
      shape = value;
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Shape shape = Shape::kSheet;
  std::vector<const char*> args;
  bool usable = true;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--shape" && i + 1 < argc) {
      usable = usable && ParseShape(argv[++i], shape);
    } else if (arg.substr(0, 8) == "--shape=") {
      usable = usable && ParseShape(arg.substr(8), shape);
    } else {
      args.push_back(argv[i]);
    }
  }
  std::int64_t rows = 0;
  std::int64_t codes = 0;
  std::int64_t seed = 1;
  if (!usable || args.size() < 2 || args.size() > 4 || !ParseCount(args[1], rows) ||
      (args.size() > 2 && !ParseCount(args[2], codes)) ||
      (args.size() > 3 && !ParseCount(args[3], seed))) {
    std::cerr << "usage: fromto_make_pinlist [--shape sheet|net|random|wide|onenet|chain|"
                 "segments|lone|dense] PATH ROWS [CODES [SEED]]\n";
    return 2;
  }
  if (args.size() <= 2) codes = shape == Shape::kDense ? rows * 5 / 29 : rows / 50;
  Generator generator(shape, rows, codes, static_cast<std::uint64_t>(seed));
  generator.Generate();
  std::ofstream out(args[0], std::ios::binary | std::ios::trunc);
  if (!out || !generator.Write(out)) {
    std::cerr << "fromto_make_pinlist: cannot write " << args[0] << "\n";
    return 1;
  }
  return 0;
}
