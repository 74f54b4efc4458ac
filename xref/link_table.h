// Link lists: for each cross-reference code, the sub-nets its rows tie
// together. A code and a sub-net are each one whole token, quotes kept: a
// comma in either is an ordinary character.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One row with a cross-reference code, tokens with their quotes: views into
// the CodedRows that hold it, good until a row is added.
struct CodedRow {
  std::string_view code{};
  std::string_view subnet{};
  // Only where codes left without a partner are looked for: the PAGE token,
  // and, where the picture shows those codes at their connectors, the LOC_X
  // and LOC_Y tokens (else empty).
  std::string_view page{};
  std::string_view x{};
  std::string_view y{};
  bool in_header = false;    // a header line or the title row: never a finding
  std::int64_t record = -1;  // the pin it was loaded as, or -1
};

// The coded rows of a pin list in file order, their texts in one block, at
// most 4 GiB of them (more than any run can hold).
class CodedRows {
 public:
  // Adds a copy of `row`'s texts. Throws std::bad_alloc beyond 4 GiB of them.
  void Add(const CodedRow& row);
  void SetRecord(std::size_t row, std::int64_t record) {
    assert(record >= 0 && record <= INT32_MAX);
    rows_[row].record = static_cast<std::int32_t>(record);
  }

  CodedRow operator[](std::size_t row) const {
    const Stored& stored = rows_[row];
    std::string_view bytes = std::string_view(bytes_).substr(stored.at);
    const auto next = [&bytes](std::uint32_t size) {
      const std::string_view text = bytes.substr(0, size);
      bytes.remove_prefix(size);
      return text;
    };
    CodedRow coded;
    coded.code = next(stored.code_size);
    coded.subnet = next(stored.subnet_size);
    coded.page = next(stored.page_size);
    coded.x = next(stored.x_size);
    coded.y = next(stored.y_size);
    coded.in_header = stored.in_header;
    coded.record = stored.record;
    return coded;
  }
  std::size_t size() const { return rows_.size(); }

  // Where row `row`'s code or sub-net lies among the rows' texts, as one
  // number that TextAt turns back into the text: a table keyed by it reads
  // the text without the row.
  std::uint64_t CodePlace(std::size_t row) const {
    return std::uint64_t{rows_[row].at} << 32 | rows_[row].code_size;
  }
  std::uint64_t SubnetPlace(std::size_t row) const {
    return std::uint64_t{rows_[row].at + rows_[row].code_size} << 32 | rows_[row].subnet_size;
  }
  std::string_view TextAt(std::uint64_t place) const {
    return std::string_view(bytes_).substr(place >> 32, place & UINT32_MAX);
  }

 private:
  // A row's texts lie one after another from `at`, in CodedRow's order.
  struct Stored {
    std::uint32_t at = 0;
    std::uint32_t code_size = 0;
    std::uint32_t subnet_size = 0;
    std::uint32_t page_size = 0;
    std::uint32_t x_size = 0;
    std::uint32_t y_size = 0;
    std::int32_t record = -1;  // records are counted in an int
    bool in_header = false;
  };
  std::string bytes_;
  std::vector<Stored> rows_;
};

// A code's entry, shared by codes that differ only in letter case: the
// coded row that began it, and whether a sub-net other than that row's came.
struct LinkEntry {
  std::uint32_t first_row = 0;
  bool several_subnets = false;
};

// The entries in the order their codes first come.
using LinkTable = std::vector<LinkEntry>;
