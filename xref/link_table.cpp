#include "xref/link_table.h"

#include <new>

void CodedRows::Add(std::string_view code, std::string_view subnet,
                    std::initializer_list<std::string_view> page, bool in_header) {
  Stored row;
  row.at = bytes_.size();
  row.code_size = static_cast<std::uint32_t>(code.size());
  row.subnet_size = static_cast<std::uint32_t>(subnet.size());
  row.in_header = in_header;
  bytes_.append(code).append(subnet);
  for (std::string_view part : page) bytes_.append(part);
  row.page_size = static_cast<std::uint32_t>(bytes_.size() - row.at - code.size() - subnet.size());
  // Sizes and places are kept in 32 bits: more is more than any run can hold.
  if (bytes_.size() > UINT32_MAX) throw std::bad_alloc();
  rows_.push_back(row);
}
