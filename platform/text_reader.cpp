#include "platform/text_reader.h"

TextReader::TextReader(std::unique_ptr<ReadableFile> file) : file_(std::move(file)) {}
bool TextReader::ReadLine(std::string& line) {
  line.clear();
  return false;
}
std::int64_t TextReader::Tell() const { return 0; }
bool TextReader::Seek(std::int64_t) { return false; }
bool TextReader::Fill() { return false; }
std::unique_ptr<TextReader> OpenTextReader(Disk&, const std::string&) { return nullptr; }
