// The system's messages, as the Shift-JIS bytes it writes. Each constant's
// text is in the comment above it; message_test.cpp checks the two agree.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// 入力パス<%s>が見つかりません。\n
inline constexpr std::string_view kInputPathNotFound =
    "\x93\xfc\x97\xcd\x83p\x83X<%s>"
    "\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n";
// 設定ファイル<%s>が見つかりません。\n
inline constexpr std::string_view kProfileNotFound =
    "\x90\xdd\x92\xe8\x83t\x83@\x83"
    "C\x83\x8b<%s>\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n";
// 設定ファイル<%s>を読み込めません。\n
inline constexpr std::string_view kProfileUnreadable =
    "\x90\xdd\x92\xe8\x83t\x83@\x83"
    "C\x83\x8b<%s>\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n";
// 設定ファイル<%s>はShift-JISで保存してください。\n
inline constexpr std::string_view kProfileByteOrderMark =
    "\x90\xdd\x92\xe8\x83t\x83@\x83"
    "C\x83\x8b<%s>\x82\xcdShift-"
    "JIS\x82\xc5\x95\xdb\x91\xb6\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n";
// 設定ファイル<%s>の%d行目が不正です：%s\n
inline constexpr std::string_view kProfileBadLine =
    "\x90\xdd\x92\xe8\x83t\x83@\x83"
    "C\x83\x8b<%s>\x82\xcc%d\x8ds\x96\xda\x82\xaa\x95s\x90\xb3\x82\xc5\x82\xb7\x81"
    "F%s\n";
// 設定ファイル<%s>に[Files]の%sがありません。\n
inline constexpr std::string_view kProfileMissingFile =
    "\x90\xdd\x92\xe8\x83t\x83@\x83"
    "C\x83\x8b<%s>\x82\xc9[Files]\x82\xcc%s\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n";
// 設定ファイル<%s.kvs>に必須項目[%s]がありません！。\n
inline constexpr std::string_view kMissingRequiredColumn =
    "\x90\xdd\x92\xe8\x83t\x83@\x83"
    "C\x83\x8b<%s.kvs>\x82\xc9\x95K\x90{\x8d\x80\x96\xda[%s]"
    "\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81I\x81"
    "B\n";
// 有効なデータがありませんでした。\n
inline constexpr std::string_view kNoValidData =
    "\x97L\x8c\xf8\x82\xc8\x83"
    "f\x81[\x83^\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81"
    "B\n";
// ファイル<%s>を置き換えられません。\n
inline constexpr std::string_view kCannotReplace =
    "\x83t\x83@\x83"
    "C\x83\x8b<%s>\x82\xf0\x92u\x82\xab\x8a\xb7\x82\xa6\x82\xe7\x82\xea\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n";
// ファイル<%s>に書き込めません。\n
inline constexpr std::string_view kCannotWrite =
    "\x83t\x83@\x83"
    "C\x83\x8b<%s>\x82\xc9\x8f\x91\x82\xab\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n";
// ファイル<%s>は入力ファイルと同じです。\n
inline constexpr std::string_view kSameAsInput =
    "\x83t\x83@\x83"
    "C\x83\x8b<%s>\x82\xcd\x93\xfc\x97\xcd\x83t\x83@\x83"
    "C\x83\x8b\x82\xc6\x93\xaf\x82\xb6\x82\xc5\x82\xb7\x81"
    "B\n";
// メモリが不足しています。\n
inline constexpr std::string_view kOutOfMemory =
    "\x83\x81\x83\x82\x83\x8a\x82\xaa\x95s\x91\xab\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81"
    "B\n";
// \n <%s>ファイルがオープンできません。\n
inline constexpr std::string_view kReportFileCannotOpen =
    "\n <%s>\x83t\x83@\x83"
    "C\x83\x8b\x82\xaa\x83I\x81[\x83v\x83\x93\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n";
// フォルダ<%s>で実行中の別の変換が60秒以内に終わりませんでした。\n
inline constexpr std::string_view kFolderBusy =
    "\x83t\x83H\x83\x8b\x83_<%s>\x82\xc5\x8e\xc0\x8ds\x92\x86\x82\xcc\x95\xca\x82\xcc"
    "\x95\xcf\x8a\xb7\x82\xaa"
    "60\x95"
    "b\x88\xc8\x93\xe0\x82\xc9\x8fI\x82\xed\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xc5"
    "\x82\xb5\x82\xbd\x81"
    "B\n";
// ファイル<%s>は既にFrom-Toリストです。\n
inline constexpr std::string_view kAlreadyConverted =
    "\x83t\x83@\x83"
    "C\x83\x8b<%s>\x82\xcd\x8a\xf9\x82\xc9"
    "From-To\x83\x8a\x83X\x83g\x82\xc5\x82\xb7\x81"
    "B\n";
// ファイル<%s>を読み込めません。\n
inline constexpr std::string_view kFileUnreadable =
    "\x83t\x83@\x83"
    "C\x83\x8b<%s>\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n";
// ファイル<%s>はShift-JISで保存してください。\n
inline constexpr std::string_view kPinListByteOrderMark =
    "\x83t\x83@\x83"
    "C\x83\x8b<%s>\x82\xcdShift-"
    "JIS\x82\xc5\x95\xdb\x91\xb6\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81"
    "B\n";
// ファイル<%s>にSUBNETの値がある行がありません。ピンリストではないか、設定ファイルの[Input]が合っていません。\n
inline constexpr std::string_view kNoSubnetValues =
    "\x83t\x83@\x83"
    "C\x83\x8b<%s>"
    "\x82\xc9SUBNET\x82\xcc\x92l\x82\xaa\x82\xa0\x82\xe9\x8ds\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82"
    "\xb9\x82\xf1\x81"
    "B\x83s\x83\x93\x83\x8a\x83X\x83g\x82\xc5\x82\xcd\x82\xc8\x82\xa2\x82\xa9\x81"
    "A\x90\xdd\x92\xe8\x83t\x83@\x83"
    "C\x83\x8b\x82\xcc[Input]\x82\xaa\x8d\x87\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n";
// ファイル<%s>は読み取り専用です。\n
inline constexpr std::string_view kReadOnlyPinList =
    "\x83t\x83@\x83"
    "C\x83\x8b<%s>\x82\xcd\x93\xc7\x82\xdd\x8e\xe6\x82\xe8\x90\xea\x97p\x82\xc5\x82\xb7\x81"
    "B\n";
// Findings of the design checks: warnings, one line each.
// 確認：相互参照<%s>の相手がありません（シート<%s>）。\n
inline constexpr std::string_view kUnpairedCode =
    "\x8am\x94"
    "F\x81"
    "F\x91\x8a\x8c\xdd\x8eQ\x8f\xc6<%s>"
    "\x82\xcc\x91\x8a\x8e\xe8\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9"
    "\x82\xf1\x81i\x83V\x81[\x83g<%s>\x81j\x81"
    "B\n";
// 確認：ピン%sに配線がありません。\n (the pin as kPinName or kPinNameWithSymbol)
inline constexpr std::string_view kUnwiredPin =
    "\x8am\x94"
    "F\x81"
    "F\x83s\x83\x93%s\x82\xc9\x94z\x90\xfc\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81"
    "B\n";
// A pin as a finding names it.
// <%s>-<%s>（シート<%s>）
inline constexpr std::string_view kPinName = "<%s>-<%s>\x81i\x83V\x81[\x83g<%s>\x81j";
// <%s>-<%s>（%s、シート<%s>）
inline constexpr std::string_view kPinNameWithSymbol =
    "<%s>-<%s>\x81i%s\x81"
    "A\x83V\x81[\x83g<%s>\x81j";
// 、
inline constexpr std::string_view kListSeparator =
    "\x81"
    "A";
// 確認：ネット<%s>に複数の線番%sがあります。\n (the wire numbers as "<A>,<B>")
inline constexpr std::string_view kSeveralWireNumbers =
    "\x8am\x94"
    "F\x81"
    "F\x83l\x83"
    "b\x83g<%s>\x82\xc9\x95\xa1\x90\x94\x82\xcc\x90\xfc\x94\xd4%"
    "s\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82"
    "\xb7\x81"
    "B\n";
// 確認：線番<%s>だけでピンをつなぎました：%s。\n (the pins separated by kListSeparator)
inline constexpr std::string_view kWireNumberJoin =
    "\x8am\x94"
    "F\x81"
    "F\x90\xfc\x94\xd4<%s>\x82\xbe\x82\xaf\x82\xc5\x83s\x83\x93\x82\xf0\x82\xc2\x82\xc8"
    "\x82\xac\x82\xdc\x82\xb5\x82\xbd\x81"
    "F%s\x81"
    "B\n";
// 確認 %s <%s>\n (the run's local time, the pin list's path): the report
// file's line before a run's findings.
inline constexpr std::string_view kFindingsOfRun =
    "\x8am\x94"
    "F %s <%s>\n";
// Plain ASCII, which needs no escapes. In the constants above, a literal is closed and reopened
// wherever an escape is followed by a character that is itself a hex digit: an escape takes in as
// many hex digits as follow, so "\x81" joined to "B" in one literal would be read as the single
// escape \x81B, which does not fit a char. Keep those breaks when editing. The second byte of a
// Shift-JIS character is 0x40 or above and so cannot be '%' (0x25), which lets FillMessage search
// these patterns byte by byte without mistaking half a character for a directive.
inline constexpr std::string_view kCallocFailed = "calloc failed <%d x %d>\n";
// Both %d take text, not integers: FillMessage treats %d and %s alike, so the caller turns numbers
// into digits first. Values are matched by position alone, and neither their count nor their kind
// is checked. With "1000" and "88" the result is "realloc failed <1000 x 88>" and a line end; with
// "1000" alone the second %d would stay in the message. Reordering the directives in a pattern
// therefore means reordering the values at each place that fills it.
inline constexpr std::string_view kReallocFailed = "realloc failed <%d x %d>\n";

// Fills each "%s" or "%d" of a message pattern, in order, with the next text.
// The values are copied as they are: a '%' in a value is never a directive.
std::string FillMessage(std::string_view pattern, std::initializer_list<std::string_view> values);
