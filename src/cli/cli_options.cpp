/*
 * Turns the program's arguments into an Options value, or into a plain-words reason for bad usage,
 * and holds the usage text shown for --help. ParseOptions walks the arguments once: a word that is
 * not an option becomes a folder, or the journal once --undo has been seen. Attribute flags are
 * matched against a table and OR'd into the mask, and the other options set fields. --version and
 * --help end the walk at once. The three modes are checked against one another and against the
 * other options only after the walk, so where they stand on the line does not matter.
 */
#include "cli/cli_options.h"

#include <charconv>
#include <system_error>

namespace lumaveil::cli {
namespace {

// One attribute option: its long and short spelling and the bit it adds to Options::mask.
struct Flag {
  const char* longName;
  const char* shortName;
  std::uint32_t bit;
};

// Every entry is tried against each argument, so naming the same attribute twice just sets its bit
// again.
constexpr Flag kAttributeFlags[] = {
    {"--archive", "-A", fs::attr::kArchive},
    {"--read-only", "-R", fs::attr::kReadOnly},
    {"--hidden", "-H", fs::attr::kHidden},
    {"--system", "-S", fs::attr::kSystem},
};

// True when the argument holds exactly `text`, each char widened to one native unit; a null `text`
// matches nothing.
bool Is(const fs::NativeName& argument, const char* text) {
  return text && argument == fs::NativeName(text, text + std::char_traits<char>::length(text));
}

// More threads than this only wait for one another.
constexpr int kMostJobs = 256;

}  // namespace

// The option spellings here must match the ones ParseOptions compares.
const char kUsage[] =
    "usage: lumaveil-cli [--archive|-A] [--read-only|-R] [--hidden|-H] [--system|-S]\n"
    "                    [--dry-run|-n] [--verbose|-v] [--quiet|-q] [--jobs|-j N]\n"
    "                    [--force] FOLDER...\n"
    "       lumaveil-cli --check-decoys [--quiet|-q] [--jobs|-j N] FOLDER...\n"
    "       lumaveil-cli --undo [JOURNAL]\n"
    "       lumaveil-cli --list-journals\n"
    "       lumaveil-cli --version | --help\n"
    "\n"
    "Gives every file and folder beneath each FOLDER exactly the attributes named: an attribute\n"
    "that is not named is cleared. FOLDER itself keeps its attributes. FOLDER is a path of this\n"
    "system or a drive-form path (D:\\photos). The root of the system volume (/, C:\\) is refused\n"
    "unless --force is given: a pass there changes every file of the system. After the summary,\n"
    "the shortcuts and the autorun.inf that look like the virus left them are named with the\n"
    "reason, and nothing is done to them.\n"
    "\n"
    "  -A, --archive     Archive             -n, --dry-run   change nothing; list what would change\n"
    "  -R, --read-only   Read-Only           -v, --verbose   list every change\n"
    "  -H, --hidden      Hidden              -q, --quiet     no progress line, no summary\n"
    "  -S, --system      System              -j, --jobs N    walk N folders at once (1: in order;\n"
    "                                        default: the cores, or 32 on shares and FUSE,\n"
    "                                        1 on ntfs-3g, which serves one request at a time)\n"
    "                                        --force         the root of the system volume too\n"
    "  --check-decoys    only name what looks like the virus left it; change nothing\n"
    "  --undo [JOURNAL]  give back the attributes the latest pass (or that of JOURNAL) changed\n"
    "  --list-journals   the passes that can be undone, newest first\n"
    "\n"
    "Exit status: 0 when every entry has the attributes asked for, 1 when some could not be\n"
    "changed, 2 on bad usage or a FOLDER that cannot be opened. With --check-decoys: 0 when every\n"
    "folder was checked, 1 when some could not be listed, 2 as above; decoys found change none.\n";

// Returns as soon as one argument is wrong, so only the first fault is reported.
std::variant<Options, std::string> ParseOptions(const std::vector<fs::NativeName>& arguments) {
  Options options;
  bool onlyFolders = false;  // after "--"
  bool undo = false, list = false, check = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const fs::NativeName& argument = arguments[i];
    // An argument counts as a word, not an option, when it follows "--", is empty, does not start
    // with '-', or is a lone "-", so "-" can name a folder.
    if (onlyFolders || argument.empty() || argument[0] != fs::NativeChar('-') || Is(argument, "-")) {
      if (undo) {
        // A second word after --undo is refused rather than replacing the first.
        if (options.journal) return std::string("--undo takes one journal");
        options.journal = argument;
      } else {
        options.folders.push_back(argument);
      }
      continue;
    }
    if (Is(argument, "--")) {
      onlyFolders = true;
      continue;
    }
    bool known = false;
    for (const Flag& flag : kAttributeFlags) {
      if (Is(argument, flag.longName) || Is(argument, flag.shortName)) {
        // Bits accumulate: "-A -H" gives kArchive | kHidden, and no attribute flag at all leaves
        // the mask 0.
        options.mask |= flag.bit;
        known = true;
      }
    }
    if (known) continue;
    if (Is(argument, "--dry-run") || Is(argument, "-n")) {
      options.dryRun = true;
    } else if (Is(argument, "--verbose") || Is(argument, "-v")) {
      options.verbose = true;
    } else if (Is(argument, "--quiet") || Is(argument, "-q")) {
      options.quiet = true;
    } else if (Is(argument, "--jobs") || Is(argument, "-j")) {
      // The number must be the next argument: "-j4" as one word matches nothing and ends as an
      // unknown option.
      if (i + 1 == arguments.size()) return std::string("--jobs takes a number");
      // ++i takes the number so the loop does not treat it as a folder; a unit that is not a
      // character becomes U+FFFD and then fails the parse.
      const std::string number = fs::DisplayText(arguments[++i]);
      int jobs = 0;
      const auto [end, error] =
          std::from_chars(number.data(), number.data() + number.size(), jobs);
      // The whole text must be read and land in 1 to kMostJobs: "8" passes, "8x" stops early, "0"
      // and "300" fall outside, and a leading '+' or blank is a from_chars error.
      if (error != std::errc() || end != number.data() + number.size() || jobs < 1 ||
          jobs > kMostJobs) {
        // The bad word is escaped, so control characters in it cannot break the message line.
        return "--jobs takes a number from 1 to " + std::to_string(kMostJobs) + ", not " +
               fs::EscapedText(arguments[i]);
      }
      options.jobs = jobs;
    } else if (Is(argument, "--force")) {
      options.force = true;
    } else if (Is(argument, "--check-decoys")) {
      check = true;
    } else if (Is(argument, "--undo")) {
      undo = true;
    } else if (Is(argument, "--list-journals")) {
      list = true;
    } else if (Is(argument, "--version")) {
      // Returns at once: arguments after this one, even bad ones, are not looked at.
      options.command = Command::kVersion;
      return options;
    } else if (Is(argument, "--help") || Is(argument, "-h")) {
      options.command = Command::kHelp;
      return options;
    } else {
      return "unknown option " + fs::EscapedText(argument);
    }
  }
  // The bools add as 0 or 1, so any two of the three modes give 2.
  if (undo + list + check > 1) {
    return std::string("--check-decoys, --undo and --list-journals go alone");
  }
  if (check) {
    // Only --quiet and --jobs pass through to --check-decoys.
    if (options.mask != 0 || options.dryRun || options.verbose || options.force) {
      return std::string("--check-decoys takes no attribute, --dry-run, --verbose or --force");
    }
    if (options.folders.empty()) return std::string("no FOLDER given");
    options.command = Command::kCheckDecoys;
    return options;
  }
  if (undo || list) {
    // A word after --list-journals lands in folders, because undo is false, and is refused here;
    // --verbose, --quiet and --jobs pass through.
    if (!options.folders.empty() || options.mask != 0 || options.dryRun || options.force) {
      return std::string(undo ? "--undo" : "--list-journals") + " takes no folder or attribute";
    }
    options.command = undo ? Command::kUndo : Command::kListJournals;
    return options;
  }
  if (options.folders.empty()) return std::string("no FOLDER given");
  // Checked only for a pass, since every other mode has returned above.
  if (options.verbose && options.quiet) return std::string("--verbose and --quiet exclude each other");
  return options;
}

}  // namespace lumaveil::cli
