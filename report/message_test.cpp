/*
 * Checks the message constants byte for byte against readable text, and how FillMessage puts
 * values into a pattern. The first test converts each UTF-8 text with Utf8ToShiftJis and compares
 * the result with its constant, so it relies on that conversion as well as on the constants.
 */
#include "report/message.h"

#include <gtest/gtest.h>

#include "platform/encoding.h"

namespace {

// Nothing lists the constants automatically: a new message is checked only once it has a row here,
// and a reworded one needs its row changed too.
TEST(MessageTest, ConstantsAreTheShiftJisOfTheirTexts) {
  struct Case {
    std::string_view constant;
    std::string_view utf8;
  };
  const Case cases[] = {
      {kInputPathNotFound, "入力パス<%s>が見つかりません。\n"},
      {kProfileNotFound, "設定ファイル<%s>が見つかりません。\n"},
      {kProfileUnreadable, "設定ファイル<%s>を読み込めません。\n"},
      {kProfileByteOrderMark, "設定ファイル<%s>はShift-JISで保存してください。\n"},
      {kProfileBadLine, "設定ファイル<%s>の%d行目が不正です：%s\n"},
      {kProfileMissingFile, "設定ファイル<%s>に[Files]の%sがありません。\n"},
      {kMissingRequiredColumn, "設定ファイル<%s.kvs>に必須項目[%s]がありません！。\n"},
      {kNoValidData, "有効なデータがありませんでした。\n"},
      {kCannotReplace, "ファイル<%s>を置き換えられません。\n"},
      {kCannotWrite, "ファイル<%s>に書き込めません。\n"},
      {kSameAsInput, "ファイル<%s>は入力ファイルと同じです。\n"},
      {kOutOfMemory, "メモリが不足しています。\n"},
      {kReportFileCannotOpen, "\n <%s>ファイルがオープンできません。\n"},
      {kFolderBusy, "フォルダ<%s>で実行中の別の変換が60秒以内に終わりませんでした。\n"},
      {kAlreadyConverted, "ファイル<%s>は既にFrom-Toリストです。\n"},
      {kFileUnreadable, "ファイル<%s>を読み込めません。\n"},
      {kPinListByteOrderMark, "ファイル<%s>はShift-JISで保存してください。\n"},
      {kNoSubnetValues,
       "ファイル<%s>にSUBNETの値がある行がありません。ピンリストではないか、設定ファイルの[Input]"
       "が合っていません。\n"},
      {kReadOnlyPinList, "ファイル<%s>は読み取り専用です。\n"},
      {kUnpairedCode, "確認：相互参照<%s>の相手がありません（シート<%s>）。\n"},
      {kCellCut, "確認：ワークブックのセル<%s>の値は長すぎるので、32767文字で切りました。\n"},
      {kUnwiredPin, "確認：ピン%sに配線がありません。\n"},
      {kPinName, "<%s>-<%s>（シート<%s>）"},
      {kPinNameWithSymbol, "<%s>-<%s>（%s、シート<%s>）"},
      {kListSeparator, "、"},
      {kWireNumberJoin, "確認：線番<%s>だけでピンをつなぎました：%s。\n"},
      {kFindingsOfRun, "確認 %s <%s>\n"},
      {kSeveralWireNumbers, "確認：ネット<%s>に複数の線番%sがあります。\n"},
      {kUnknownOutputColumn, "確認：出力列<%s>は入力列にありません（[Columns.%s]）。\n"},
      {kTitleRowDiffers,
       "確認：ピンリストの見出し<%s>が設定ファイルの入力列<%s>と違います（<%s>列目）。\n"},
      {kListInUtf8, "確認：ピンリストはUTF-8のようです。Shift-JISで保存してください。\n"},
      {kSharedWireNumber, "確認：線番<%s>が複数のネット%sにあります。\n"},
  };
  // The comparison covers length as well as bytes, and a mismatch prints the readable text to show
  // which row failed.
  for (const Case& c : cases) {
    EXPECT_EQ(c.constant, Utf8ToShiftJis(c.utf8)) << c.utf8;
  }
}

TEST(MessageTest, FillMessageCopiesValuesAsText) {
  // "%s" and "%d" both take the next value as text, so the number is passed as "12".
  EXPECT_EQ(FillMessage("a<%s>b%dc", {"x", "12"}), "a<x>b12c");
  // A directive inside a value stays text.
  EXPECT_EQ(FillMessage("<%s>", {"%s%n"}), "<%s%n>");
  // Directives without a value, and other '%' uses, stay as they are.
  EXPECT_EQ(FillMessage("%s %s 100%", {"v"}), "v %s 100%");
  EXPECT_EQ(FillMessage(kCallocFailed, {"1000", "88"}), "calloc failed <1000 x 88>\n");
}

}  // namespace
