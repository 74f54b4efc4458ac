// The workbook written by libxlsxwriter.
#include <xlsxwriter.h>

#include <ctime>

#include "output/workbook.h"

namespace {

class XlsxWorkbook : public WorkbookFile {
 public:
  explicit XlsxWorkbook(lxw_workbook* book) : book_(book) {
    bold_ = workbook_add_format(book_);
    if (bold_) format_set_bold(bold_);
  }
  ~XlsxWorkbook() override {
    // Written out only to be freed: the caller removes what it did not close.
    if (book_) workbook_close(book_);
  }

  void AddSheet(std::string_view name) override {
    text_.assign(name);
    sheet_ = workbook_add_worksheet(book_, text_.c_str());
    if (!sheet_) failed_ = true;
  }

  void WriteText(std::uint32_t row, std::uint16_t column, std::string_view text,
                 bool bold) override {
    if (!sheet_) return;
    text_.assign(text);  // the library takes texts that end with NUL
    Check(worksheet_write_string(sheet_, row, column, text_.c_str(), bold ? bold_ : nullptr));
  }

  void FreezeRows(std::uint32_t rows) override {
    if (sheet_) worksheet_freeze_panes(sheet_, rows, 0);
  }

  void Filter(std::uint32_t first_row, std::uint32_t last_row, std::uint16_t last_column) override {
    if (sheet_) Check(worksheet_autofilter(sheet_, first_row, 0, last_row, last_column));
  }

  void ColumnWidth(std::uint16_t column, double width) override {
    if (sheet_) Check(worksheet_set_column(sheet_, column, column, width, nullptr));
  }

  bool Close() override {
    const lxw_error error = workbook_close(book_);
    book_ = nullptr;
    return error == LXW_NO_ERROR && !failed_;
  }

 private:
  void Check(lxw_error error) {
    if (error != LXW_NO_ERROR) failed_ = true;
  }

  lxw_workbook* book_;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* bold_ = nullptr;
  std::string text_;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<WorkbookFile> OpenXlsxWorkbook(const std::string& path, const std::string& folder,
                                               std::int64_t created) {
  // Never the library's own choice, which the environment would decide.
  std::string tmpdir = folder.empty() ? "." : folder;
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = tmpdir.data();
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  if (!book) return nullptr;
  // Dated by the run's clock, not the library's, so that a test knows every byte.
  lxw_doc_properties properties{};
  properties.created = static_cast<time_t>(created);
  if (workbook_set_properties(book, &properties) != LXW_NO_ERROR) {
    workbook_close(book);
    return nullptr;
  }
  return std::make_unique<XlsxWorkbook>(book);
}
