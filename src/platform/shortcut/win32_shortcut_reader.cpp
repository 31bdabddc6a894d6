// Shortcuts read by the shell's own IShellLinkW, loaded through IPersistStream from the bytes in
// memory: IPersistFile would open the file again by its path, which a link or a folder swapped in
// meanwhile could redirect.
#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include <vector>

#include "common/text_encoding.h"
#include "platform/shortcut/shell_link_layout.h"
#include "platform/shortcut/shortcut_reader.h"

namespace lumaveil::shortcut {
namespace {

// A COM interface pointer released when it goes out of scope.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() {
    if (pointer_) pointer_->Release();
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  Interface* operator->() const { return pointer_; }
  Interface* get() const { return pointer_; }
  void** out() { return reinterpret_cast<void**>(&pointer_); }

 private:
  Interface* pointer_ = nullptr;
};

// COM for the calling thread for as long as a read lasts, in whatever mode it already has.
class ComScope {
 public:
  ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  bool Ready() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT result_;
};

// The bytes as a stream: a global memory block the stream owns and frees.
bool StreamOver(std::string_view bytes, ComPtr<IStream>& stream) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!memory) return false;
  void* data = GlobalLock(memory);
  if (!data) {
    GlobalFree(memory);
    return false;
  }
  CopyMemory(data, bytes.data(), bytes.size());
  GlobalUnlock(memory);
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, reinterpret_cast<IStream**>(stream.out())))) {
    GlobalFree(memory);
    return false;
  }
  return true;
}

class ShellLinkReader final : public ShortcutReader {
 public:
  std::optional<Shortcut> Read(std::string_view bytes) override {
    if (!IsWholeShellLink(bytes)) return std::nullopt;
    ComScope com;
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistStream> persist;
    ComPtr<IStream> stream;
    if (!com.Ready() ||
        FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                link.out())) ||
        FAILED(link->QueryInterface(IID_IPersistStream, persist.out())) ||
        !StreamOver(bytes, stream) || FAILED(persist->Load(stream.get()))) {
      return std::nullopt;
    }
    // The stored path, with its environment variables as they are written.
    std::vector<wchar_t> target(32768, L'\0');
    std::vector<wchar_t> arguments(32768, L'\0');
    if (FAILED(link->GetPath(target.data(), static_cast<int>(target.size()), nullptr,
                             SLGP_RAWPATH)) ||
        FAILED(link->GetArguments(arguments.data(), static_cast<int>(arguments.size())))) {
      return std::nullopt;
    }
    target.back() = arguments.back() = L'\0';
    return Shortcut{text::DisplayText(std::wstring_view(target.data())),
                    text::DisplayText(std::wstring_view(arguments.data()))};
  }
};

}  // namespace

std::unique_ptr<ShortcutReader> CreateShortcutReader() {
  return std::make_unique<ShellLinkReader>();
}

}  // namespace lumaveil::shortcut
