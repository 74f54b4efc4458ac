/*
 * Turns a program's arguments into the values of a run. One left-to-right pass reads switches and
 * paths for both kinds of run; the compare side then picks out its request, while the conversion
 * side turns compares away, settles which existing file is the pin list and derives its folder.
 * The whole command line after the program's name takes part in that choice, so it is cut from a
 * raw line separately. Version and help are recognised without that pass.
 */
#include "run/command_line.h"

#include "generated/version.h"
#include "platform/encoding.h"
#include "platform/path.h"
#include "report/message.h"
#include "report/report.h"

namespace {

constexpr std::string_view kUsage = R"(Usage: fromto PINLIST [-p PROFILE] [-e PROGRAM] [-n]
       fromto -c OLD NEW [-p PROFILE]
       fromto --version | --help

Converts the pin list PINLIST, in place, into a From-To list.
Rows that share a cross-reference code (NX_REF_CODE) put their sub-nets into
one net. A code and a sub-net are each one whole text: a comma in either is an
ordinary character, never a separator.

  -p PROFILE  the settings profile PROFILE.kvs (default DEDODERA); a PROFILE
              that ends in .kvs names that file
  -e PROGRAM  a program in the folder of fromto, started with the path of
              the From-To list when at least one wire row was written
  -n          do not show the From-To list in the viewer (xdg-open)
  -c OLD NEW, --compare OLD NEW
              compare two From-To lists that PROFILE wrote, and print the
              title row, then by wire number each wire NEW removed (- row
              of OLD), added (+ row of NEW), changed (~ row of NEW) or gave
              another end (* row of NEW), a changed or moved one followed by
              a line per cell that changed, then a summary; a wire is known
              by its two pins, in either order, and [Compare] Ignore=COLUMN
              in PROFILE leaves a column out
  --version   show the version
  --help      show this text

For example, fromto -c old.txt new.txt prints a wire whose end moved to
another relay, one renumbered, one removed and one added, then the counts:
  "No"	"Wire"	"From"	"From pin"	"To"	"To pin"	
  * "0003"	"W1"	"MC1"	"2"	"RY2"	"A1"	
    No: 0002 → 0003
    To: RY1 → RY2
  ~ "0004"	"W4"	"TB2"	"1"	"LP2"	"1"	
    Wire: W3 → W4
  - "0005"	"W6"	"TB2"	"2"	"LP3"	"1"	
  + "0005"	"W7"	"TB3"	"1"	"LP4"	"1"	
  比較：削除<1>、追加<1>、変更<1>、付替<1>

A PROFILE with a '/' names PROFILE.kvs from the current folder (or absolute);
otherwise PROFILE.kvs is looked for beside the fromto program, then in
../share/fromto next to the program's folder.

Runs whose pin lists lie in one folder take turns, through the file
fromto.lock there: a run waits up to 60 s for another one, then stops. A pin
list whose title row is the one this profile writes for a From-To list is
already converted: it is not converted again.

Exit codes: 0 the run reached its end (also when no wire row was written);
1 it stopped early, leaving the pin list whole. A compare (-c), as diff:
0 the same wires, 1 differences, 2 trouble. Messages go to standard error.
)";

// Strips one enclosing pair only. The size check keeps a lone quote character from counting as
// both ends of a pair.
std::string WithoutEnclosingQuotes(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

// The switches and paths, left to right. A switch's values are the
// arguments after it, whatever they begin with.
CommandLine ReadArguments(const SystemRules& rules, const std::vector<std::string>& args) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument counts as a path too. Each path replaces the one before it, so the last
    // one stands.
    if (arg.empty() || arg[0] != rules.switch_char) {
      line.input_path = WithoutEnclosingQuotes(arg);
      continue;
    }
    // Only the character after the switch character counts, in lower case.
    char option = arg.size() > 1 ? arg[1] : '\0';
    // The second character of "--compare" is '-', which matches no option below, so the long form
    // has to be recognised as a whole word.
    if (rules.switch_char == '-' && arg == "--compare") option = 'c';
    if (option == 'e' || option == 'p') {
      // As the last argument, the switch has no value to take and the default stays.
      if (i + 1 < args.size()) {
        std::string& value = option == 'e' ? line.follow_up_program_name : line.profile_name;
        // Advancing i keeps the loop from reading the value again as a switch or path: "-p -n
        // pins.txt" gives the profile "-n" and leaves show_result true.
        value = args[++i];
      }
    } else if (option == 'n') {
      line.show_result = false;
    } else if (option == 'c') {
      line.mode = RunMode::kCompare;
      // A repeated switch starts over: "-c a b -c d e" leaves d and e.
      line.list_paths.clear();
      // Stops at two, so in "-c a b c" the third argument returns to the outer loop and becomes
      // input_path.
      while (line.list_paths.size() < 2 && i + 1 < args.size()) {
        line.list_paths.push_back(WithoutEnclosingQuotes(args[++i]));
      }
    }
  }
  return line;
}

}  // namespace

std::optional<CompareRequest> CompareAskedFor(const SystemRules& rules,
                                              const std::vector<std::string>& args) {
  CommandLine line = ReadArguments(rules, args);
  if (line.mode != RunMode::kCompare) return std::nullopt;
  return CompareRequest{line.list_paths, line.input_path, line.profile_name, line.show_result};
}

std::optional<CommandLine> ParseCommandLine(const Services& services, std::string_view tail,
                                            const std::vector<std::string>& args) {
  CommandLine line = ReadArguments(services.rules, args);
  // A compare's lists are never converted, whatever else fails.
  if (line.mode == RunMode::kCompare) return std::nullopt;

  // The whole tail wins when it names something: a path with blanks needs no quotes.
  std::string whole_tail(tail);
  // For the file "my pins.txt", typed without quotes, the arguments alone would leave "pins.txt"
  // as the path; the tail replaces it.
  if (!whole_tail.empty() && services.disk.Exists(whole_tail)) {
    line.input_path = whole_tail;
  } else if (line.input_path.empty() || !services.disk.Exists(line.input_path)) {
    ShowMessageBox(services.host,
                   FillMessage(kInputPathNotFound, {SystemTextToMessage(line.input_path)}));
    // A first try without arguments learns how to start it (on POSIX, a console's).
    if (args.empty() && services.rules.switch_char == '-') {
      // The usage is held as UTF-8, while the host is given Shift-JIS text.
      services.host.WriteStandardError(Utf8ToShiftJis(kUsage));
    }
    return std::nullopt;
  }
  line.input_folder = FolderOfPath(line.input_path, services.rules);
  return line;
}

std::optional<std::string> InformationAskedFor(const std::vector<std::string>& args) {
  // Anything beside the switch makes the line a run, so "--help -n" gets no help text.
  if (args.size() != 1) return std::nullopt;
  if (args[0] == "--version") return std::string("fromto " FROMTO_VERSION "\n");
  if (args[0] == "--help") return std::string(kUsage);
  return std::nullopt;
}

std::string CommandLineTail(std::string_view line) {
  // Quotes, blanks and tabs never occur as Shift-JIS trail bytes.
  std::size_t at = 0;
  if (!line.empty() && line[0] == '"') {
    // The search starts behind the opening quote. Without a closing one, the whole line counts as
    // the program's name and the tail is empty.
    at = line.find('"', 1);
    at = at == std::string_view::npos ? line.size() : at + 1;
  } else {
    // With no blank in the line the search returns npos; the cap turns that into the line's size,
    // which substr below accepts as an empty tail.
    at = std::min(line.find_first_of(" \t"), line.size());
  }
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  return std::string(line.substr(at));
}
