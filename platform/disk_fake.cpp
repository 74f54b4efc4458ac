#include "platform/disk_fake.h"

std::unique_ptr<ReadableFile> FakeDisk::OpenForReading(const std::string&) { return nullptr; }
std::unique_ptr<WritableFile> FakeDisk::OpenForWriting(const std::string&, WriteMode) {
  return nullptr;
}
bool FakeDisk::Exists(const std::string&) { return false; }
bool FakeDisk::Remove(const std::string&) { return false; }
bool FakeDisk::Replace(const std::string&, const std::string&) { return false; }
Sameness FakeDisk::Compare(const std::string&, const std::string&) { return Sameness::kDifferent; }
bool FakeDisk::ShouldFail(DiskOp, const std::string&) { return false; }
