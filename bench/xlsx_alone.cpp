// libxlsxwriter alone writing a From-To list's cells as the workbook holds
// them: the floor of the workbook's cost, for bench/run workbook.
//   fromto_xlsx_alone LIST HEADER_LINES OUT.xlsx
// Reads the list (its header lines one cell each, its rows' quoted cells),
// converts the cells to UTF-8 first, then times only the library: a workbook
// in its constant-memory mode, a text cell for each non-empty cell, closed.
// Prints the library's seconds.
#include <xlsxwriter.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/encoding.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fromto_xlsx_alone LIST HEADER_LINES OUT.xlsx\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto header_lines = static_cast<std::uint32_t>(std::stoul(argv[2]));

  // Every cell's text, NUL-ended, one after the other; a row's first cell marked.
  struct Cell {
    std::size_t at;
    std::uint32_t row;
    std::uint16_t column;
  };
  std::string texts;
  std::vector<Cell> cells;
  std::uint32_t row = 0;
  for (std::size_t at = 0; at < list.size(); ++row) {
    std::size_t end = list.find("\r\n", at);
    if (end == std::string::npos) end = list.size();
    const std::string_view line(list.data() + at, end - at);
    at = end + 2;
    std::vector<std::string_view> values;
    if (row < header_lines) {
      values.push_back(line);
    } else {
      for (std::size_t from = 1; from < line.size();) {
        const std::size_t cut = line.find("\"\t", from);
        if (cut == std::string_view::npos) break;
        values.push_back(line.substr(from, cut - from));
        from = cut + 3;
      }
    }
    for (std::size_t c = 0; c < values.size(); ++c) {
      if (values[c].empty()) continue;
      cells.push_back({texts.size(), row, static_cast<std::uint16_t>(c)});
      texts += ShiftJisToUtf8(values[c], "\xef\xbf\xbd");
      texts += '\0';
    }
  }

  const auto start = std::chrono::steady_clock::now();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  std::string folder = ".";
  options.tmpdir = folder.data();
  lxw_workbook* book = workbook_new_opt(argv[3], &options);
  lxw_worksheet* sheet = workbook_add_worksheet(book, "From-To");
  for (const Cell& cell : cells) {
    worksheet_write_string(sheet, cell.row, cell.column, texts.data() + cell.at, nullptr);
  }
  const lxw_error error = workbook_close(book);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::printf("%.3f\n", seconds.count());
  return error == LXW_NO_ERROR ? 0 : 1;
}
