/*
 * Tests the output column, title row and encoding checks with tables of cases, comparing whole
 * finding texts so that order and number count too. ProfileOf builds a profile by parsing settings
 * text, so the column and title row checks see one made by the real parser. Collected serves as
 * the sink: it gathers the findings for comparison and expects each to come without a place.
 */
#include "output/list_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/encoding.h"
#include "settings/kvs_reader.h"

namespace {

// A profile of the default's shape: the input columns, a title row or not,
// and the output groups' sections as written in the .kvs file.
SettingsProfile ProfileOf(const std::string& input, bool title_row, const std::string& output) {
  // Only the title row switch, the input columns and the output sections vary between cases. The
  // single header line puts the title row second in a list of this profile.
  std::string text = "[Files]\nWorkFile=W\nReportFile=R\n[Header]\nLine=FROM-TO LIST\n";
  text += title_row ? "TitleRow=1\n" : "TitleRow=0\n";
  text += "[Input]\n";
  // Runs while `at` is at most the size, so that the last name is taken without a comma after it.
  // For "A,B", `at` goes 0, 2, 4: the second find meets no comma, min turns npos into 3, and 4
  // ends the loop. An empty input still gives one empty Column line.
  for (std::size_t at = 0; at <= input.size();) {
    std::size_t comma = std::min(input.find(',', at), input.size());
    text += "Column=" + input.substr(at, comma - at) + "\n";
    at = comma + 1;
  }
  // The groups are listed apart from their [Columns.N] sections, so a case can write the sections
  // in another order, or one for a number that no group has.
  text += "[Output]\nGroup=1\nGroup=2\nGroup=3\nGroup=0\n" + output;
  SettingsProfile profile;
  // EXPECT and not ASSERT, which can't be used in a function that returns a value. The text is
  // printed on failure to show which settings were refused.
  EXPECT_EQ(ParseKvs(text, profile).error, KvsError::kNone) << text;
  return profile;
}

// Findings in UTF-8, each standing at no pin.
struct Collected {
  std::vector<std::string> texts;
  // The sink captures `this`, so the Collected must outlive it and stay where it is.
  FindingSink Sink() {
    return [this](std::string_view finding, std::size_t place) {
      EXPECT_EQ(place, kNoPlace);
      // Converted from Shift-JIS so that the expected texts can be plain literals of this UTF-8
      // source.
      texts.push_back(ShiftJisToUtf8(finding));
    };
  }
};

constexpr char kInput[] = "SENBAN,PAGE,SUBNET,SYMBOL,PINNO";

TEST(CheckOutputColumnsTest, NamesTheInputLacksOncePerName) {
  struct Case {
    const char* name;
    std::string output;
    std::vector<std::string> expected;
  };
  // The case with X and Y in two sections covers both rules at once: group 2 is walked before
  // group 3, so Y and then X are told for [Columns.2], and their repeats in [Columns.3] add
  // nothing.
  const Case cases[] = {
      {"all known",
       "[Columns.1]\nColumn=SENBAN,Wire\n[Columns.2]\nColumn=SYMBOL,From\n[Columns.3]\n"
       "Column=SYMBOL,To\n",
       {}},
      {"a typo in the to-pin group",
       "[Columns.2]\nColumn=SYMBOL,From\n[Columns.3]\nColumn=SYMBL,To\nColumn=PINNO,To pin\n",
       {"確認：出力列<SYMBL>は入力列にありません（[Columns.3]）。\n"}},
      {"case counts, as the writer looks it up",
       "[Columns.1]\nColumn=senban,Wire\n",
       {"確認：出力列<senban>は入力列にありません（[Columns.1]）。\n"}},
      {"once per name, in the groups' order, not the sections'",
       "[Columns.3]\nColumn=X,To\nColumn=Y\n[Columns.2]\nColumn=Y\nColumn=X\n",
       {"確認：出力列<Y>は入力列にありません（[Columns.2]）。\n",
        "確認：出力列<X>は入力列にありません（[Columns.2]）。\n"}},
      {"an empty name no input column has",
       "[Columns.1]\nColumn=,Empty\n",
       {"確認：出力列<>は入力列にありません（[Columns.1]）。\n"}},
      {"a section no group shows is not written", "[Columns.7]\nColumn=NOWHERE\n", {}},
  };
  for (const Case& c : cases) {
    const SettingsProfile profile = ProfileOf(kInput, true, c.output);
    Collected found;
    CheckOutputColumns(profile, MapColumns(profile), found.Sink());
    EXPECT_EQ(found.texts, c.expected) << c.name;
  }
}

TEST(CheckTitleRowTest, FirstDifferenceFromTheInputColumns) {
  struct Case {
    const char* name;
    bool profile_title_row;
    std::optional<std::string> title_row;
    std::vector<std::string> expected;
  };
  // Columns are told counted from 1: the shorter row first differs at index 3, hence <4>. A sixth
  // value that is empty equals the missing sixth input column, so it passes, while DESCRIPTION in
  // that place is told.
  const Case cases[] = {
      {"the same", true, "\"SENBAN\"\t\"PAGE\"\t\"SUBNET\"\t\"SYMBOL\"\t\"PINNO\"\t", {}},
      {"other ASCII case", true, "\"senban\"\t\"Page\"\t\"SubNet\"\t\"symbol\"\t\"PinNo\"", {}},
      {"two columns swapped",
       true,
       "\"SENBAN\"\t\"SUBNET\"\t\"PAGE\"\t\"SYMBOL\"\t\"PINNO\"",
       {"確認：ピンリストの見出し<SUBNET>が設定ファイルの入力列<PAGE>と違います（<2>列目）。\n"}},
      {"shorter",
       true,
       "\"SENBAN\"\t\"PAGE\"\t\"SUBNET\"",
       {"確認：ピンリストの見出し<>が設定ファイルの入力列<SYMBOL>と違います（<4>列目）。\n"}},
      {"longer",
       true,
       "\"SENBAN\"\t\"PAGE\"\t\"SUBNET\"\t\"SYMBOL\"\t\"PINNO\"\t\"DESCRIPTION\"",
       {"確認：ピンリストの見出し<DESCRIPTION>が設定ファイルの入力列<>と違います（<6>列目）。\n"}},
      {"longer by an empty value",
       true,
       "\"SENBAN\"\t\"PAGE\"\t\"SUBNET\"\t\"SYMBOL\"\t\"PINNO\"\t\"\"",
       {}},
      {"a Shift-JIS title",
       true,
       Utf8ToShiftJis("\"線番\"\t\"PAGE\""),
       {"確認：ピンリストの見出し<線番>が設定ファイルの入力列<SENBAN>と違います（<1>列目）。\n"}},
      {"a title row without quoted values", true, "FROM-TO LIST", {}},
      {"the list ends before its title row", true, std::nullopt, {}},
      {"a profile without a title row", false, "\"SENBAN\"\t\"SUBNET\"", {}},
  };
  for (const Case& c : cases) {
    Collected found;
    CheckTitleRow(ProfileOf(kInput, c.profile_title_row, ""), c.title_row, found.Sink());
    EXPECT_EQ(found.texts, c.expected) << c.name;
  }
}

TEST(CheckEncodingTest, UtfEightThatIsNoShiftJis) {
  struct Case {
    const char* name;
    std::string head;
    bool utf8;
  };
  // Japanese in a pin list's row, in either encoding.
  const std::string row = "\"W1\"\t\"1\"\t\"N1\"\t\"配線\"\t\"1\"\r\n";
  // A full head that ends inside a character, after its last line end.
  std::string cut;
  while (cut.size() < kHeadBytes - 40) cut += row;
  while (cut.size() < kHeadBytes) cut += "\xe8\xa1\xa8";
  // The tail after the last row holds no line end, so LooksLikeUtf8 drops all of it. The rows are
  // 28 bytes long and stop at least 13 bytes short of kHeadBytes, which leaves room for that tail.
  cut.resize(kHeadBytes);
  // The last case takes 12 of the row's 28 bytes away, leaving just the first byte of 配 at the
  // end. Being shorter than kHeadBytes, it isn't trimmed to a line end, and it holds no complete
  // character of several bytes.
  const Case cases[] = {
      {"UTF-8", row, true},
      {"Shift-JIS", Utf8ToShiftJis(row), false},
      {"pure ASCII", "\"W1\"\t\"1\"\t\"N1\"\r\n", false},
      {"empty", "", false},
      // Half-width katakana in Shift-JIS can form UTF-8 by chance: ﾃｽ is C3 BD, "ý".
      {"Shift-JIS that is also UTF-8", "\"\xc3\xbd\"\r\n", false},
      // E8 A1 A8 E7 A4 BA E7 81 AF are three double-byte and three half-width
      // Shift-JIS characters.
      {"UTF-8 that converts as Shift-JIS too", "\"表示灯\"\r\n", false},
      {"UTF-8 with a byte no UTF-8 has", row + "\"\xff\"\r\n", false},
      {"UTF-8 cut in a character at the head's end", cut, true},
      {"a short head is the whole file, cut or not", row.substr(0, row.size() - 12), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LooksLikeUtf8(c.head), c.utf8) << c.name;
    Collected found;
    CheckEncoding(c.head, found.Sink());
    EXPECT_EQ(found.texts.size(), c.utf8 ? 1u : 0u) << c.name;
    // Guards the index below: when the finding is missing, the size check above has already
    // failed, and the other cases still run.
    if (c.utf8 && !found.texts.empty()) {
      EXPECT_EQ(found.texts[0],
                "確認：ピンリストはUTF-8のようです。Shift-JISで保存してください。\n");
    }
  }
}

}  // namespace
