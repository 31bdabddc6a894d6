// Writes the shortcut fixtures with the shell's own writer: IShellLinkW for the target and its
// arguments, IPersistFile::Save for the file. Run under Wine by make_shortcuts.sh, which also
// sets up the drive E: the shortcuts point into and cuts the damaged copy.
//
//   make_shortcuts.exe <output folder, Windows form>
#include <windows.h>
#include <shlobj.h>
#include <objbase.h>

#include <cstdio>
#include <string>

namespace {

bool Write(const std::wstring& file, const wchar_t* target, const wchar_t* arguments) {
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    return false;
  }
  bool saved = false;
  IPersistFile* persist = nullptr;
  if (SUCCEEDED(link->SetPath(target)) && SUCCEEDED(link->SetArguments(arguments)) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
    saved = SUCCEEDED(persist->Save(file.c_str(), TRUE));
    persist->Release();
  }
  link->Release();
  if (!saved) std::fwprintf(stderr, L"cannot write %ls\n", file.c_str());
  return saved;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const std::wstring out = std::wstring(argv[1]) + L"\\";
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  // What a virus leaves beside each folder it hides: the command interpreter, told to start a
  // script one folder up, and a program it hid on the same drive.
  bool ok = Write(out + L"cmd_start_vbs.lnk", L"C:\\windows\\system32\\cmd.exe",
                  L"/c start ..\\x.vbs");
  ok = Write(out + L"hidden_exe.lnk", L"E:\\RECYCLER\\helper.exe", L"") && ok;
  // What a user makes: a shortcut to a document.
  ok = Write(out + L"document.lnk", L"E:\\Docs\\report.txt", L"") && ok;
  CoUninitialize();
  return ok ? 0 : 1;
}
