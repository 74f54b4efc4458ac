// Whole runs in one process: the input is the pin list, on an in-memory disk,
// converted with one of a few fixed profiles chosen by its first byte. Each
// input gets fresh services, as a fresh process would.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/disk_lines.h"
#include "fuzz/fuzz_check.h"
#include "pins/pre_pass_test_support.h"
#include "platform/disk_fake.h"
#include "platform/host_fake.h"
#include "report/message.h"
#include "run/run_sequence.h"
#include "settings/kvs_reader.h"
#include "xref/cross_reference.h"
#include "xref/xref_test_support.h"

namespace {

struct Profile {
  const char* kvs;
  std::size_t code_index;    // of NX_REF_CODE among the input columns
  std::size_t subnet_index;  // of SUBNET
  const char* list_start;    // header lines and title row of the From-To list
};

const Profile kProfiles[] = {
    {"; the default shape\n[Files]\nWorkFile=FROMTO\nReportFile=FROMTO.LOG\n"
     "[Header]\nLine=FROM-TO LIST\nTitleRow=1\n"
     "[Input]\nColumn=SENBAN\nColumn=PAGE\nColumn=SUBNET\nColumn=LOC_X\nColumn=LOC_Y\n"
     "Column=SYMHANDLE\nColumn=PINNO\nColumn=IDENT\nColumn=BRANCHNO\nColumn=BRANCHINDEX\n"
     "Column=NX_REF_CODE\nColumn=SYMBOL\n"
     "[Output]\nNumbered=1\nFirstNumber=0001\nGroup=1\nGroup=2\nGroup=3\nGroup=0\n"
     "[Columns.1]\nColumn=SENBAN,Wire\n[Columns.2]\nColumn=SYMBOL,From\nColumn=PINNO,From pin\n"
     "[Columns.3]\nColumn=SYMBOL,To\nColumn=PINNO,To pin\n",
     10, 2, "FROM-TO LIST\r\n\"No\"\t\"Wire\"\t\"From\"\t\"From pin\"\t\"To\"\t\"To pin\"\t\r\n"},
    // No title row, the code first, format directives in the header, two to-pin groups.
    {"[Files]\r\nWorkFile=W\r\nReportFile=R.LOG\r\n[Header]\r\nLine=%s%n%d\r\nLine=\r\n"
     "[Input]\r\nColumn=nx_ref_code\r\nColumn=subnet\r\nColumn=SENBAN\r\nColumn=PAGE\r\n"
     "Column=LOC_X\r\nColumn=LOC_Y\r\nColumn=SYMHANDLE\r\nColumn=PINNO\r\nColumn=IDENT\r\n"
     "Column=BRANCHNO\r\nColumn=BRANCHINDEX\r\n"
     "[Output]\r\nNumbered=1\r\nFirstNumber=\r\nGroup=3\r\nGroup=2\r\nGroup=3\r\n"
     "[Columns.2]\r\nColumn=PINNO\r\n[Columns.3]\r\nColumn=SYMHANDLE,%n\r\nColumn=LOC_X\r\n",
     0, 1, "%s%n%d\r\n\r\n"},
    // Required columns missing (one message each), a title row without numbering.
    {"[Files]\nWorkFile=FROMTO\nReportFile=FROMTO.LOG\n[Header]\nTitleRow=1\n"
     "[Input]\nColumn=SUBNET\nColumn=PINNO\nColumn=NX_REF_CODE\nColumn=PAGE\n"
     "[Output]\nGroup=2\nGroup=3\n[Columns.2]\nColumn=PINNO,F\n[Columns.3]\nColumn=PINNO,T\n",
     2, 0, "\"F\"\t\"T\"\t\r\n"},
};

// The disk a run starts from: the profile and a follow-up program beside the
// program, the pin list in its folder.
void SetUpDisk(FakeDisk& disk, const Profile& profile, const std::string& pin_list) {
  disk.folders.insert("/w");
  disk.files["/prog/DEDODERA.kvs"] = profile.kvs;
  disk.files["/prog/next"] = "";
  disk.files["/w/pins.txt"] = pin_list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const Profile& chosen = kProfiles[data[0] % std::size(kProfiles)];
  const std::string original(reinterpret_cast<const char*>(data + 1), size - 1);

  FakeDisk disk;
  FakeHost host;
  SetUpDisk(disk, chosen, original);
  const std::string joined =
      PlainPrePass(LinesOnDisk(disk, "/w/pins.txt"), chosen.code_index, chosen.subnet_index);

  // The pre-pass alone, against its plain transcription.
  {
    FakeDisk side;
    side.files["/w/pins.txt"] = original;
    FakeHost side_host;
    SettingsProfile profile;
    FUZZ_CHECK(ParseKvs(chosen.kvs, profile).error == KvsError::kNone);
    std::string joined_side;
    FUZZ_CHECK(JoinPinListFile(side, profile, "/w/pins.txt", &joined_side) == "joined");
    FUZZ_CHECK(joined_side == joined);
  }

  const std::vector<std::string> args = {"-n", "-e", "next", "/w/pins.txt"};
  const int exit_code =
      RunProgram(Services{disk, host, PosixRules()}, "-n -e next /w/pins.txt", args);

  const std::string& result = disk.files["/w/pins.txt"];
  FUZZ_CHECK(exit_code == 0 || exit_code == 1);
  if (exit_code == 1) {
    // A run that stops leaves the pin list as it was, and says why.
    FUZZ_CHECK(result == original);
    FUZZ_CHECK(!host.messages.empty());
  } else {
    FUZZ_CHECK(result.rfind(chosen.list_start, 0) == 0);
  }
  // Text mode writes every line end as CR LF.
  if (exit_code == 0) {
    for (std::size_t i = 0; i < result.size(); ++i) {
      if (result[i] == '\n') FUZZ_CHECK(i > 0 && result[i - 1] == '\r');
    }
  }
  FUZZ_CHECK(host.started.size() <= (exit_code == 0 ? 1u : 0u));
  FUZZ_CHECK(host.viewed.empty());
  FUZZ_CHECK(host.standard_error.empty());
  for (const auto& [path, content] : disk.files) {
    FUZZ_CHECK(path.size() < 4 || path.substr(path.size() - 4) != ".cnv");
    FUZZ_CHECK(path.size() < 4 || path.substr(path.size() - 4) != ".tmp");
  }

  return 0;
}
