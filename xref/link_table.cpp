#include "xref/link_table.h"

#include <new>

void CodedRows::Add(const CodedRow& row) {
  Stored stored;
  const std::size_t at = bytes_.size();
  const auto add = [this](std::string_view text) {
    bytes_.append(text);
    return static_cast<std::uint32_t>(text.size());
  };
  stored.code_size = add(row.code);
  stored.subnet_size = add(row.subnet);
  stored.page_size = add(row.page);
  stored.x_size = add(row.x);
  stored.y_size = add(row.y);
  stored.in_header = row.in_header;
  // Places and sizes are kept in 32 bits: more is more than any run can hold.
  if (bytes_.size() > UINT32_MAX) throw std::bad_alloc();
  stored.at = static_cast<std::uint32_t>(at);
  rows_.push_back(stored);
}
