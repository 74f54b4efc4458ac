// The least any run must do with a pin list on this machine, timed beside
// fromto and sort: the list read once, every byte of it looked at for quotes
// on two threads, a From-To list of the given size written, synced and put in
// the pin list's place. It keeps no table and joins, sorts and formats
// nothing, so fromto can never be faster; bench/run prints it as a share of
// sort.
//
//   fromto_io_floor PINLIST LIST_BYTES
//
// Read and written a megabyte at a time through the program's own disk
// layer, in blocks used again and again: the floor pays for no fresh memory.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/disk.h"

namespace {

constexpr std::size_t kBlock = std::size_t{1} << 20;

// The quotes in bytes [begin, end) of the file, or -1 when it cannot be read.
std::int64_t CountQuotes(Disk& disk, const std::string& path, std::int64_t begin,
                         std::int64_t end) {
  std::unique_ptr<ReadableFile> file = disk.OpenForReading(path);
  if (!file || !file->Seek(begin)) return -1;
  std::string block(kBlock, '\0');
  std::int64_t quotes = 0;
  for (std::int64_t at = begin; at < end;) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(kBlock, end - at));
    const std::int64_t got = file->Read(block.data(), want);
    if (got <= 0) return -1;
    quotes += std::count(block.data(), block.data() + got, '"');
    at += got;
  }
  return quotes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fromto_io_floor PINLIST LIST_BYTES\n";
    return 2;
  }
  const std::string input = argv[1];
  const auto list_bytes = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));
  std::unique_ptr<Disk> disk = MakeRealDisk();

  std::int64_t size = -1;
  if (std::unique_ptr<ReadableFile> in = disk->OpenForReading(input)) size = in->Size();
  if (size <= 0) return 1;
  std::int64_t second_quotes = -1;
  std::thread second([&] { second_quotes = CountQuotes(*disk, input, size / 2, size); });
  const std::int64_t first_quotes = CountQuotes(*disk, input, 0, size / 2);
  second.join();
  if (first_quotes < 0 || second_quotes < 0) return 1;

  const std::string work = input + ".floor";
  std::unique_ptr<WritableFile> out = disk->OpenForWriting(work, WriteMode::kTruncate);
  if (!out) return 1;
  const std::string block(kBlock, 'x');
  for (std::size_t written = 0; written < list_bytes;) {
    const std::size_t piece = std::min(kBlock, list_bytes - written);
    if (!out->Write(std::string_view(block).substr(0, piece))) return 1;
    written += piece;
  }
  if (!out->Sync() || !out->Close() || !disk->Replace(work, input)) return 1;
  std::cout << first_quotes + second_quotes << " quotes\n";
  return 0;
}
