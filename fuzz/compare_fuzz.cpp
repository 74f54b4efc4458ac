// The compare on any two files: the input's first byte picks the profile,
// the rest is the old list, then a NUL, then the new list. Whatever the
// files hold, a list is read or refused with a message, and a comparison
// accounts for every wire, each way round alike.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compare/pair_wires.h"
#include "compare/wire_list.h"
#include "fuzz/fuzz_check.h"
#include "platform/disk_fake.h"
#include "settings/kvs_reader.h"

namespace {

const char* const kProfiles[] = {
    "[Files]\nWorkFile=FROMTO\nReportFile=FROMTO.LOG\n[Header]\nLine=FROM-TO LIST\nTitleRow=1\n"
    "[Input]\nColumn=SENBAN\nColumn=PINNO\nColumn=SYMBOL\n"
    "[Output]\nNumbered=1\nFirstNumber=0001\nGroup=1\nGroup=2\nGroup=3\n"
    "[Columns.1]\nColumn=SENBAN,Wire\n[Columns.2]\nColumn=SYMBOL,From\nColumn=PINNO,From pin\n"
    "[Columns.3]\nColumn=SYMBOL,To\nColumn=PINNO,To pin\n",
    // No numbering, no title row, the to-pin first, an end column shown twice.
    "[Files]\nWorkFile=W\nReportFile=R\n[Input]\nColumn=A\nColumn=B\n"
    "[Output]\nGroup=3\nGroup=2\n[Columns.3]\nColumn=A\n[Columns.2]\nColumn=A\nColumn=B\n"
    "Column=A\n",
};

void CheckAccounts(const WireList& a, const WireList& b) {
  const Comparison comparison = CompareWires(a, b);
  FUZZ_CHECK(comparison.changes.size() ==
             comparison.removed + comparison.added + comparison.changed + comparison.moved);
  FUZZ_CHECK(comparison.removed <= a.wires.size() && comparison.added <= b.wires.size());
  // Every old wire left is paired with a new one: same ends, or one end moved.
  const std::size_t paired = a.wires.size() - comparison.removed;
  FUZZ_CHECK(b.wires.size() - comparison.added == paired);
  FUZZ_CHECK(comparison.changed + comparison.moved <= paired);
  const Comparison back = CompareWires(b, a);
  FUZZ_CHECK(back.removed == comparison.added && back.added == comparison.removed &&
             back.changed == comparison.changed && back.moved == comparison.moved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  SettingsProfile profile;
  const char* kvs = kProfiles[data[0] % (sizeof kProfiles / sizeof kProfiles[0])];
  FUZZ_CHECK(ParseKvs(kvs, profile).error == KvsError::kNone);
  const ListShape shape = ListShapeOf(profile);
  FUZZ_CHECK(CanCompare(shape));

  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t nul = input.find('\0');
  FakeDisk disk;
  disk.files["old"] = std::string(input.substr(0, nul));
  disk.files["new"] = nul == std::string_view::npos ? "" : std::string(input.substr(nul + 1));
  ListRead old_read = ReadWireList(disk, "old", shape);
  ListRead new_read = ReadWireList(disk, "new", shape);
  for (ListRead* read : {&old_read, &new_read}) {
    FUZZ_CHECK(read->list.has_value() == read->message.empty());
    if (!read->list) continue;
    for (const ListedWire& wire : read->list->wires) {
      FUZZ_CHECK(wire.lesser_end_length <= wire.ends_length);
      FUZZ_CHECK(wire.ends_length <= wire.key_length);
    }
    // Every row can be read again.
    std::vector<std::int64_t> offsets;
    for (const ListedWire& wire : read->list->wires) offsets.push_back(wire.row_at);
    ListRows rows;
    FUZZ_CHECK(ReadRows(*read->list->file, offsets, rows));
    FUZZ_CHECK(rows.starts.size() == offsets.size() + 1);
    // A list is the same as itself.
    FUZZ_CHECK(CompareWires(*read->list, *read->list).changes.empty());
  }
  if (!old_read.list || !new_read.list) return 0;
  CheckAccounts(*old_read.list, *new_read.list);
  // The new list paired as it is read comes to the same as read whole.
  WirePairing pairing(*old_read.list);
  const ListRead left = ReadWireList(
      disk, "new", shape, [&pairing](std::string_view key) { return pairing.TakeTwin(key); });
  FUZZ_CHECK(left.list.has_value());
  const Comparison streamed = pairing.Finish(*left.list);
  const Comparison whole = CompareWires(*old_read.list, *new_read.list);
  FUZZ_CHECK(streamed.changes.size() == whole.changes.size());
  for (std::size_t k = 0; k < whole.changes.size(); ++k) {
    const WireChange& a = streamed.changes[k];
    const WireChange& b = whole.changes[k];
    FUZZ_CHECK(a.change == b.change && a.old_wire == b.old_wire && a.new_wire == b.new_wire &&
               a.old_row_at == b.old_row_at && a.new_row_at == b.new_row_at);
  }
  return 0;
}
