// The decoy check over the in-memory file system, through the pass's own walk, with a reader
// that stands in for liblnk and the shell.
#include "attrib/decoy_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "attrib/attribute_pass.h"
#include "attrib/autorun_inf.h"
#include "attrib/journal_and_watcher.h"
#include "attrib/shortcut_target.h"
#include "fake_file_system.h"
#include "fake_shortcut_reader.h"
#include "recording_host.h"

namespace lumaveil::attrib {
namespace {

using testing::FakeFileSystem;
using testing::FakeShortcutReader;
using testing::Native;
using testing::RecordingHost;

constexpr std::uint32_t kHS = fs::attr::kHidden | fs::attr::kSystem;

// "folder/name: reasons" with the reasons as letters: I interpreter, P program on the drive,
// N named like a hidden entry, U unreadable, A autorun.
std::vector<std::string> Described(const std::vector<DecoyFinding>& findings) {
  std::vector<std::string> lines;
  for (const DecoyFinding& finding : findings) {
    std::string line = finding.atDriveRoot ? "<root>/" : "";
    for (const auto& folder : finding.folders) line += fs::DisplayText(folder.name) + "/";
    line += fs::DisplayText(finding.name) + ": ";
    const std::pair<DecoyReason, char> letters[] = {
        {DecoyReason::kStartsInterpreter, 'I'}, {DecoyReason::kStartsProgramOnDrive, 'P'},
        {DecoyReason::kNamedLikeHidden, 'N'},   {DecoyReason::kUnreadable, 'U'},
        {DecoyReason::kAutorunStarts, 'A'}};
    for (const auto& [reason, letter] : letters) {
      if (finding.Has(reason)) line += letter;
    }
    lines.push_back(line);
  }
  return lines;
}

class DecoyCheckTest : public ::testing::Test {
 protected:
  // A stick as a virus leaves it, at C:\stick, with the stick's root as the drive's root.
  void SetUp() override {
    fs_.AddFolder("stick");
    fs_.AddFile("stick/Photos.lnk", 0, "lnk:C:\\WINDOWS\\system32\\CMD.EXE|/c start ..\\x.vbs");
    fs_.AddFolder("stick/Photos", kHS);
    fs_.AddFolder("stick/RECYCLER", kHS);
    fs_.AddFile("stick/RECYCLER/helper.exe", kHS);
    fs_.AddFile("stick/Report.doc", kHS);
    fs_.AddFile("stick/Report.doc.lnk", 0, "lnk:F:\\recycler\\HELPER.exe|");
    // What a user keeps: a shortcut to a document, and one to a program on another drive.
    fs_.AddFile("stick/notes.txt");
    fs_.AddFile("stick/notes.lnk", 0, "lnk:F:\\notes.txt|");
    fs_.AddFile("stick/editor.lnk", 0, "lnk:C:\\Tools\\editor.exe|");
    fs_.AddFile("stick/broken.lnk", 0, "\x4c\0\0\0garbage");
    fs_.AddLink("stick/elsewhere.lnk");
    fs_.AddFolder("stick/Music", kHS);
    fs_.AddFile("stick/Music/cover.jpg");
    fs_.AddFolder("stick/Music/Live", fs::attr::kHidden);
    fs_.AddFile("stick/Music/Live.lnk", 0, "lnk:Live\\|");
    fs_.AddFile("stick/autorun.inf", kHS, "[AutoRun]\r\nopen=RECYCLER\\helper.exe\r\n");
    root_ = fs_.OpenDirectory("C:\\stick").folder;
    check_.emplace(reader_, [this] {
      ++roots_opened_;
      return fs_.OpenDirectory("C:\\stick");
    });
  }

  // A pass as Scan runs it, heard by `observer`.
  void Pass(PassObserver& observer, const std::string& folder) {
    PassInputs inputs = testing::InputsFrom(host_, fs_.OpenDirectory(folder).folder, folder);
    inputs.observer = &observer;
    std::int32_t count = 0;
    ScanFolder(std::move(inputs), host_, count);
  }

  std::vector<std::string> Check(PassObserver& observer) {
    Pass(observer, "C:\\stick");
    std::vector<DecoyFinding> findings = check_->Finish();
    if (auto autorun = CheckAutorun(*root_)) findings.push_back(*autorun);
    return Described(findings);
  }

  FakeFileSystem fs_;
  RecordingHost host_{fs_.Log()};
  FakeShortcutReader reader_;
  std::unique_ptr<fs::Directory> root_;
  std::optional<DecoyCheck> check_;
  int roots_opened_ = 0;
};

const std::vector<std::string> kStickFindings = {
    "Music/Live.lnk: N",        // named like the hidden folder beside it
    "Photos.lnk: IN",           // cmd.exe, and named like the hidden folder beside it
    "Report.doc.lnk: PN",       // the hidden program, found on the stick in any case
    "broken.lnk: U",            // never called clean
    "<root>/autorun.inf: A",
};

TEST_F(DecoyCheckTest, AloneNamesEachDecoyAndChangesNothing) {
  EXPECT_EQ(Check(*check_), kStickFindings);
  EXPECT_EQ(fs_.Attributes("stick/Photos"), kHS);
  EXPECT_EQ(fs_.Attributes("stick/RECYCLER/helper.exe"), kHS);
  EXPECT_EQ(fs_.Attributes("stick/Music/Live"), fs::attr::kHidden);
}

// The root is opened once, and only for a shortcut that names a program by its drive: it may
// be slow or out of reach while the pass's folder is not.
TEST_F(DecoyCheckTest, OpensTheDriveRootOnlyForAProgramNamedByItsDrive) {
  Pass(*check_, "C:\\stick\\Music");
  EXPECT_EQ(Described(check_->Finish()), std::vector<std::string>{"Live.lnk: N"});
  EXPECT_EQ(roots_opened_, 0);
  Pass(*check_, "C:\\stick");
  EXPECT_EQ(Described(check_->Finish()), (std::vector<std::string>{
                                             "Music/Live.lnk: N", "Photos.lnk: IN",
                                             "Report.doc.lnk: PN", "broken.lnk: U"}));
  EXPECT_EQ(roots_opened_, 1) << "for Report.doc.lnk and editor.lnk together";
}

// With workers, a folder's entries come in any order, between other folders' entries; only its
// own entry comes after everything in it.
TEST_F(DecoyCheckTest, JudgesAFolderByAllItsEntriesWhateverTheirOrder) {
  const auto stick = fs_.OpenDirectory("C:\\stick").folder;
  const auto music = fs_.OpenDirectory("C:\\stick\\Music").folder;
  const std::vector<PlaceFolder> top, inMusic{{Native("Music"), 1}}, inBin{{Native("RECYCLER"), 2}};
  const auto heard = [&](const std::vector<PlaceFolder>& folders, fs::Directory* folder,
                         const char* name, bool isFolder, std::uint32_t before) {
    fs::AttributeChange change;
    change.result = fs::AttributeChange::Result::kChanged;
    change.before.bits = before;
    const fs::NativeName native = Native(name);
    check_->EntryDone(EntryPlace{folders, native, folder}, isFolder, change, 0);
  };
  heard(inMusic, music.get(), "Live.lnk", false, 0);  // before its hidden twin
  heard(top, stick.get(), "Photos.lnk", false, 0);
  heard(inBin, nullptr, "helper.exe", false, kHS);
  heard(inMusic, music.get(), "Live", true, fs::attr::kHidden);
  heard(top, stick.get(), "Music", true, kHS);
  heard(top, stick.get(), "Photos", true, kHS);
  EXPECT_EQ(Described(check_->Finish()),
            (std::vector<std::string>{"Music/Live.lnk: N", "Photos.lnk: IN"}));
}

// The pass has already made the folders visible when the folder's entries are judged: the
// attributes they had before it still count.
TEST_F(DecoyCheckTest, DuringAPassJudgesByTheAttributesBeforeIt) {
  JournalAndWatcher both(nullptr, &*check_);
  EXPECT_EQ(Check(both), kStickFindings);
  EXPECT_EQ(fs_.Attributes("stick/Photos"), 0u);
}

// What the journal would hear beside the check: the target the pass opened, and every entry.
class FirstObserver : public PassObserver {
 public:
  std::optional<fs::FolderIdentity> target;
  int entries = 0;

  void TargetOpened(fs::Directory& folder) override { target = folder.Identity(); }
  bool BeforeWrite(const EntryPlace&, bool, const fs::EntryAttributes&, std::uint32_t) override {
    return false;
  }
  void EntryDone(const EntryPlace&, bool, const fs::AttributeChange&, std::uint32_t) override {
    ++entries;
  }
  void ListingFailed(const EntryPlace&, const fs::Error&) override {}
};

// The journal keeps which folder the pass walked, so an undo finds that very folder: the
// forwarding must not swallow it. The first observer's word holds every write.
TEST_F(DecoyCheckTest, DuringAPassTheFirstObserverHearsTheTargetAndDecidesEveryWrite) {
  FirstObserver first;
  JournalAndWatcher both(&first, &*check_);
  EXPECT_EQ(Check(both), kStickFindings);
  EXPECT_EQ(first.target, root_->Identity());
  EXPECT_GT(first.entries, 10);
  EXPECT_EQ(fs_.Attributes("stick/Photos"), kHS);
}

TEST_F(DecoyCheckTest, KeepsTargetAndArgumentsAndNeverReadsThroughALink) {
  Pass(*check_, "C:\\stick");
  const std::vector<DecoyFinding> findings = check_->Finish();
  ASSERT_EQ(findings.size(), 4u);
  EXPECT_EQ(findings[1].target, "C:\\WINDOWS\\system32\\CMD.EXE");
  EXPECT_EQ(findings[1].arguments, "/c start ..\\x.vbs");
  EXPECT_EQ(CheckAutorun(*root_)->target, "RECYCLER\\helper.exe");
  for (const std::string& line : fs_.Log()) EXPECT_NE(line, "read stick/elsewhere.lnk");
}

// Without the drive's root nothing can be looked up there: shortcuts are still read, and an
// unreadable one is still named.
TEST_F(DecoyCheckTest, WithoutTheDriveRootStillJudgesWhatItCan) {
  DecoyCheck check(reader_, nullptr);
  Pass(check, "C:\\stick");
  EXPECT_EQ(Described(check.Finish()),
            (std::vector<std::string>{"Music/Live.lnk: N", "Photos.lnk: IN", "Report.doc.lnk: N",
                                      "broken.lnk: U"}));
}

TEST(ShortcutTarget, InterpretersAnywhereProgramsOnlyOnTheDrive) {
  FakeFileSystem fs;
  fs.AddFolder("stick");
  fs.AddFolder("stick/Bin");
  fs.AddFile("stick/Bin/run.BAT");
  fs.AddFolder("stick/Bin/tool.exe");  // a folder of that name is no program
  const auto root = fs.OpenDirectory("C:\\stick").folder;
  constexpr auto I = static_cast<std::uint32_t>(DecoyReason::kStartsInterpreter);
  constexpr auto P = static_cast<std::uint32_t>(DecoyReason::kStartsProgramOnDrive);
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"D:\\Windows\\System32\\WScript.exe", I},
      {"%SystemRoot%\\system32\\rundll32.exe", I},
      {"\\\\server\\share\\mshta.exe", I},
      {"regsvr32.exe", I},
      {"Z:\\bin\\run.bat", P},        // the letter it had on another machine
      {"Z:/BIN/RUN.bat", P},
      {"Z:\\Bin\\tool.exe", 0},
      {"Z:\\Bin\\other.exe", 0},
      {"..\\x.vbs", P},                // relative: on the shortcut's own drive
      {"\\autorun.js", P},
      {"\\\\server\\share\\setup.exe", 0},
      {"%TEMP%\\setup.exe", 0},
      {"Z:\\Bin\\run.bat.txt", 0},
      {"Z:\\.exe", 0},
      {"", 0},
      {"Z:\\..\\Bin\\run.bat", 0},
  };
  for (const auto& [target, reasons] : cases) {
    EXPECT_EQ(JudgeShortcutTarget(target, [&] { return root.get(); }), reasons) << target;
  }
  EXPECT_EQ(JudgeShortcutTarget("Z:\\bin\\run.bat", nullptr), 0u);
  EXPECT_TRUE(IsShortcutName(Native("Photos.LNK")));
  EXPECT_FALSE(IsShortcutName(Native(".lnk")));
  EXPECT_FALSE(IsShortcutName(Native("Photos.lnk.txt")));
}

TEST(AutorunInf, ReadsWhatStartsFromTheAutorunSectionsOnly) {
  EXPECT_EQ(AutorunCommands("[autorun]\r\n"
                            "; open=commented.exe\r\n"
                            "icon=drive.ico\r\n"
                            "  Open = setup.exe /quiet \r\n"
                            "shell\\explore\\Command=RECYCLER\\x.exe\r\n"
                            "shell\\explore=Explore\r\n"
                            "shellexecute=\r\n"
                            "[Content]\r\n"
                            "open=notthis.exe\r\n"
                            "[AutoRun.Amd64]\n"
                            "ShellExecute=x64.exe\n"
                            "[autorunner]\n"
                            "open=nor.exe"),
            (std::vector<std::string>{"setup.exe /quiet", "RECYCLER\\x.exe", "x64.exe"}));
  // UTF-16 with its byte-order mark, as Notepad saves "Unicode".
  const std::string wide("\xFF\xFE[\0a\0u\0t\0o\0r\0u\0n\0]\0\n\0o\0p\0e\0n\0=\0\xE9\0.\0e\0x\0e\0",
                         42);
  EXPECT_EQ(AutorunCommands(wide), (std::vector<std::string>{"\xC3\xA9.exe"}));
  EXPECT_TRUE(AutorunCommands("[autorun]\nlabel=My stick\nicon=a.ico\n").empty());
  EXPECT_TRUE(AutorunCommands("open=before.exe\n[autorun\nopen=x.exe").empty());
}

TEST(AutorunInf, OneThatCannotBeReadIsNamedAndAFolderOfThatNameIsNot) {
  FakeFileSystem fs;
  fs.AddFolder("a");
  fs.AddFile("a/AUTORUN.INF", 0, std::string(kLargestAutorun + 1, ';'));
  fs.AddFolder("b");
  fs.AddFolder("b/autorun.inf", kHS);
  fs.AddFolder("c");
  fs.AddFile("c/Autorun.inf", 0, "[autorun]\nicon=stick.ico\n");
  const auto unreadable = CheckAutorun(*fs.OpenDirectory("C:\\a").folder);
  ASSERT_TRUE(unreadable);
  EXPECT_EQ(Described({*unreadable}), std::vector<std::string>{"<root>/AUTORUN.INF: U"});
  EXPECT_FALSE(CheckAutorun(*fs.OpenDirectory("C:\\b").folder));
  EXPECT_FALSE(CheckAutorun(*fs.OpenDirectory("C:\\c").folder));
}

}  // namespace
}  // namespace lumaveil::attrib
