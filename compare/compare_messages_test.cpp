/*
 * Checks that the compare's message constants, held as Shift-JIS bytes, equal the conversion of
 * the UTF-8 texts written beside them, so that a wrong byte in a constant fails its case.
 */
#include "compare/compare_messages.h"

#include <gtest/gtest.h>

#include "platform/encoding.h"

namespace {

TEST(CompareMessagesTest, ConstantsAreTheShiftJisOfTheirTexts) {
  struct Case {
    std::string_view constant;
    std::string_view utf8;
  };
  const Case cases[] = {
      {kCompareNeedsTwoLists, "比較には旧と新の2つのFrom-Toリストを指定してください。\n"},
      {kListUnreadable, "ファイル<%s>を読み込めません。\n"},
      {kListEndsEarly, "ファイル<%s>は%d行目の前で終わっています。\n"},
      {kListHeaderLineDiffers, "ファイル<%s>の%d行目が設定のヘッダー行<%s>と違います。\n"},
      {kListTitleRowDiffers, "ファイル<%s>の%d行目が設定の表題行と違います。\n"},
      {kListIsPinList, "ファイル<%s>はFrom-Toリストではなくピンリストです（%d行目）。\n"},
      {kListRowCells, "ファイル<%s>の%d行目が%d個のセルのFrom-Toリストの行ではありません。\n"},
      {kCompareNoEnds, "設定ファイル<%s.kvs>には両方のピンに出す列がないため、比較できません。\n"},
      {kCannotWriteStandardOutput, "標準出力に書き込めません。\n"},
      {kCompareSummary, "比較：削除<%d>、追加<%d>、変更<%d>、付替<%d>\n"},
      {kChangedTo, " → "},
  };
  // A failure prints the UTF-8 text, which tells the cases apart where Shift-JIS bytes may not be
  // readable.
  for (const Case& c : cases) EXPECT_EQ(c.constant, Utf8ToShiftJis(c.utf8)) << c.utf8;
}

}  // namespace
