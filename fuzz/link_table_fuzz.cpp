// The joining of coded rows against the plain transcription: the input's
// lines are coded rows "code<TAB>sub-net", collected as the pre-pass does,
// each value quoted as the tokens of a line are.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "xref/join.h"
#include "xref/xref_test_support.h"

namespace {

// A token as SplitQuotedTokens gives it: quotes at both ends, none inside.
std::string Token(std::string_view value) {
  std::string token = "\"";
  for (char byte : value) {
    if (byte != '"') token += byte;
  }
  return token + '"';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  PlainLinks links;
  CodedRows coded;
  std::vector<std::string> questions;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    std::size_t tab = line.find('\t');
    std::string code = Token(line.substr(0, tab));
    std::string subnet =
        Token(tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1));
    questions.push_back(subnet);
    questions.push_back(code);
    // A row whose code is empty is a plain row: it is not collected.
    if (code.size() <= 2) continue;
    PlainCollectRow(links, code, subnet);
    coded.Add({.code = code, .subnet = subnet});
  }

  // Every sub-net and every code is named as the plain merging of entries names it.
  const PlainNets plain = PlainJoinNets(links.table);
  const JoinedNets nets(coded);
  for (const std::string& question : questions) {
    const std::ptrdiff_t entry = PlainListingEntry(links.table, question);
    FUZZ_CHECK(nets.NameOfListed(question) == (entry < 0 ? "" : plain.name_of_entry[entry]));
    const std::string expected =
        links.code_map.count(question) ? plain.name_of_entry[PlainEntryOf(links, question)] : "";
    FUZZ_CHECK(nets.NameOfCode(question) == expected);
  }
  return 0;
}
