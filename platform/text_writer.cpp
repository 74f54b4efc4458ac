#include "platform/text_writer.h"

TextWriter::TextWriter(std::unique_ptr<WritableFile> file) : file_(std::move(file)) {}
TextWriter::~TextWriter() = default;
void TextWriter::Write(std::string_view) {}
bool TextWriter::Finish(bool) { return false; }
bool TextWriter::Flush() { return false; }
std::unique_ptr<TextWriter> OpenTextWriter(Disk&, const std::string&, WriteMode) { return nullptr; }
