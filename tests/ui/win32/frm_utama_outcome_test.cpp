// The outcome line of the main window and Undo Last Scan, driven by messages on real folders of
// Wine's drive C:: the line and the list it opens; a pass that cannot begin; Undo Last Scan's
// question, its undo and its Stop; the warning of the decoys a pass found and their list.
// Journals go to a scratch state folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "ui/win32/outcome_report.h"
#include "tests/ui/win32/win32_ui_test_support.h"
// Raw Windows calls, after the program's own headers (see windows_api.h).
#include "tests/platform/shortcut/shortcut_fixtures.h"

namespace lumaveil::win32 {
namespace {

using fs::testing::ScratchFolder;
using testing::MessageBoxWatcher;
using testing::TextOf;

// Points the journals (below LOCALAPPDATA) at a scratch folder for the life of a test; set up
// before the window, which finds its journals when it is made.
class ScratchState {
 public:
  ScratchState() {
    const wchar_t* old = _wgetenv(L"LOCALAPPDATA");
    if (old) old_ = old;
    _wputenv_s(L"LOCALAPPDATA", state_.Display().c_str());
  }
  ~ScratchState() { _wputenv_s(L"LOCALAPPDATA", old_.c_str()); }

 private:
  ScratchFolder state_;
  std::wstring old_;
};

class FrmUtamaOutcomeTest : public ::testing::Test,
                            public ScratchState,
                            public testing::FrmUtamaFixture {
 protected:
  void ScanHidden(const std::wstring& path) {
    if (SendMessageW(Control(FrmUtama::kCheck1Id + 2), BM_GETCHECK, 0, 0) != BST_CHECKED) {
      Click(FrmUtama::kCheck1Id + 2);
    }
    SetPath(path);
    Click(FrmUtama::kCommand1Id);
  }
  // What Ctrl+Z sends through the window's shortcut keys.
  void UndoLastScan() {
    SendMessageW(Window().hwnd(), WM_COMMAND, MAKEWPARAM(FrmUtama::kMnUndoId, 1), 0);
  }
  bool UndoOffered() {
    return !(GetMenuState(GetMenu(Window().hwnd()), FrmUtama::kMnUndoId, MF_BYCOMMAND) &
             MF_GRAYED);
  }
  std::wstring Outcome() const { return TextOf(Control(FrmUtama::kOutcomeId)); }
  bool Hidden(const wchar_t* entry) const {
    return (scratch_.Raw(entry) & FILE_ATTRIBUTE_HIDDEN) != 0;
  }

  ScratchFolder scratch_;
};

TEST_F(FrmUtamaOutcomeTest, WhatAnUndoLeftAloneShowsInTheLineAndItsList) {
  // Wine lets every file's attributes be changed, so the list is filled by an undo: the entries
  // changed since the scan are left alone and listed with their reason.
  ASSERT_TRUE(scratch_.MakeFolder(L"sub"));
  ASSERT_TRUE(scratch_.MakeFile(L"a.txt"));
  ASSERT_TRUE(scratch_.MakeFile(L"sub\\b.txt"));
  ScanHidden(scratch_.Display());
  EXPECT_EQ(Outcome(), L"2 files and 1 folder changed. Ctrl+Z undoes it.");
  ASSERT_TRUE(scratch_.SetRaw(L"a.txt", FILE_ATTRIBUTE_SYSTEM));

  MessageBoxWatcher boxes;
  UndoLastScan();
  HWND outcome = Control(FrmUtama::kOutcomeId);
  EXPECT_EQ(TextOf(outcome), L"Undone: 2 restored, 1 left alone (changed since the scan).");
  EXPECT_TRUE(IsWindowEnabled(outcome));
  EXPECT_EQ(GetNextDlgTabItem(Window().hwnd(), Control(FrmUtama::kCommand1Id + 1), FALSE),
            outcome)
      << "the line takes the focus after Stop";

  SendMessageW(outcome, BM_CLICK, 0, 0);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[1].title, L"Outcome");
  const std::wstring& report = boxes.Boxes()[1].text;
  EXPECT_EQ(report.find(TextOf(outcome) + L"\r\n"), 0u) << report;
  EXPECT_NE(report.find(L"\r\n" + scratch_.Display(L"a.txt") +
                        L": left alone, changed since the scan\r\n"),
            std::wstring::npos)
      << report;
}

// A stick as a virus leaves it, with shortcuts the shell itself wrote, and an autorun.inf at
// the root of its drive (Wine's C:, a prefix of the test run's own): after the pass's outcome the
// warning names the decoys, the autorun.inf once the window hears it is known, and opens their
// list. The user's own shortcut to a document is not among them.
TEST_F(FrmUtamaOutcomeTest, TheDecoysAPassFoundAreNamedBelowItsOutcomeAndListed) {
  ASSERT_TRUE(scratch_.MakeFolder(L"Photos"));
  ASSERT_TRUE(scratch_.SetRaw(L"Photos", FILE_ATTRIBUTE_HIDDEN));
  for (const auto& [fixture, name] : {std::pair{"cmd_start_vbs.lnk", L"Photos.lnk"},
                                      std::pair{"damaged.lnk", L"old.lnk"},
                                      std::pair{"document.lnk", L"notes.lnk"}}) {
    std::ofstream(std::filesystem::path(scratch_.Display(name)), std::ios::binary)
        << shortcut::testing::ShortcutFixture(fixture);
  }
  const std::wstring autorun = scratch_.Display().substr(0, 3) + L"autorun.inf";
  ASSERT_EQ(GetFileAttributesW(autorun.c_str()), INVALID_FILE_ATTRIBUTES)
      << "the drive's root holds an autorun.inf of its own";
  std::ofstream(std::filesystem::path(autorun)) << "[autorun]\r\nopen=RECYCLER\\helper.exe\r\n";
  struct RemovedAtEnd {
    const std::wstring& path;
    ~RemovedAtEnd() { DeleteFileW(path.c_str()); }
  } removed{autorun};
  HWND decoys = Control(FrmUtama::kDecoysId);
  EXPECT_FALSE(IsWindowEnabled(decoys)) << "nothing to say before the first pass";

  ScanHidden(scratch_.Display());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (TextOf(decoys).rfind(L"3 ", 0) != 0 && std::chrono::steady_clock::now() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    RunPendingMessages();
  }
  EXPECT_EQ(TextOf(decoys), L"3 files look like the virus left them. Do not open them.");
  EXPECT_TRUE(IsWindowEnabled(decoys));

  MessageBoxWatcher boxes;
  SendMessageW(decoys, BM_CLICK, 0, 0);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, L"Left by the virus");
  EXPECT_EQ(boxes.Boxes()[0].text,
            L"3 files look like the virus left them.\r\n"
            L"Do not open them; delete them once the real files are safe.\r\n\r\n" +
                scratch_.Display(L"Photos.lnk") +
                L": starts cmd.exe; named like a hidden file or folder beside it\r\n"
                L"    runs C:\\windows\\system32\\cmd.exe /c start ..\\x.vbs\r\n" +
                scratch_.Display(L"old.lnk") +
                L": a shortcut that cannot be read, so it may start anything\r\n" + autorun +
                L": starts a program whenever the drive is opened\r\n"
                L"    runs RECYCLER\\helper.exe\r\n");
}

TEST_F(FrmUtamaOutcomeTest, APassThatCannotBeginSaysWhy) {
  ASSERT_TRUE(scratch_.MakeFile(L"file.txt"));
  ScanHidden(scratch_.Display(L"nonexistent"));
  EXPECT_EQ(Outcome(), L"Nothing scanned: cannot open " + scratch_.Display(L"nonexistent") +
                           L": no such folder");
  ScanHidden(scratch_.Display(L"file.txt"));
  EXPECT_EQ(Outcome().rfind(L"Nothing scanned: cannot open " + scratch_.Display(L"file.txt") +
                                L": ",
                            0),
            0u)
      << Outcome();
  EXPECT_FALSE(UndoOffered()) << "nothing changed, nothing to undo";
}

TEST_F(FrmUtamaOutcomeTest, UndoLastScanAsksThenUndoesItAndIsThenGrayed) {
  ASSERT_TRUE(scratch_.MakeFolder(L"sub"));
  ASSERT_TRUE(scratch_.MakeFile(L"a.txt"));
  ASSERT_TRUE(scratch_.MakeFile(L"sub\\b.txt"));
  EXPECT_FALSE(UndoOffered()) << "no journal yet";
  ScanHidden(scratch_.Display());
  ASSERT_TRUE(Hidden(L"sub\\b.txt"));
  EXPECT_TRUE(UndoOffered());

  MessageBoxWatcher boxes;
  UndoLastScan();  // answered with Return: Yes is the default button
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, L"Undo Last Scan");
  EXPECT_EQ(boxes.Boxes()[0].text.rfind(L"Undo the scan of " + scratch_.Display() + L" of ", 0),
            0u)
      << boxes.Boxes()[0].text;
  EXPECT_NE(boxes.Boxes()[0].text.find(L"Its journal holds 3 changes"), std::wstring::npos);
  for (const wchar_t* entry : {L"a.txt", L"sub", L"sub\\b.txt"}) EXPECT_FALSE(Hidden(entry));
  EXPECT_EQ(Outcome(), L"Undone: 3 restored.");
  EXPECT_EQ(TextOf(Control(FrmUtama::kLblValue1Id)), L": 3");
  EXPECT_FALSE(UndoOffered()) << "the pass is undone";
  EXPECT_TRUE(IsWindowEnabled(Control(FrmUtama::kCommand1Id)));

  UndoLastScan();
  EXPECT_EQ(boxes.Boxes().size(), 1u) << "nothing asked when there is nothing to undo";
}

TEST_F(FrmUtamaOutcomeTest, StopEndsAnUndoWhichCanThenBeFinished) {
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(scratch_.MakeFile(L"f" + std::to_wstring(i)));
  ScanHidden(scratch_.Display());
  MessageBoxWatcher boxes;
  // Queued behind the answer to the question: handled by the undo when it first lets the
  // messages run.
  boxes.AfterEachAnswer([&] {
    PostMessageW(Window().hwnd(), WM_COMMAND, MAKEWPARAM(FrmUtama::kCommand1Id + 1, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Control(FrmUtama::kCommand1Id + 1)));
  });
  UndoLastScan();
  boxes.AfterEachAnswer(nullptr);
  EXPECT_EQ(Outcome(), L"Undo stopped: 0 restored. Ctrl+Z undoes the rest.");
  EXPECT_TRUE(UndoOffered()) << "the rest can still be undone";

  UndoLastScan();
  EXPECT_EQ(Outcome(), L"Undone: 4 restored.");
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Hidden((L"f" + std::to_wstring(i)).c_str()));
}

TEST(OutcomeReportTest, CopyPutsTheWholeReportOnTheClipboard) {
  const std::wstring report = L"line\r\nC:\\x: cannot change: access denied\r\n";
  ASSERT_TRUE(CopyToClipboard(nullptr, report));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const std::wstring got = data != nullptr ? static_cast<const wchar_t*>(GlobalLock(data)) : L"";
  if (data != nullptr) GlobalUnlock(data);
  CloseClipboard();
  EXPECT_EQ(got, report);
}

}  // namespace
}  // namespace lumaveil::win32
