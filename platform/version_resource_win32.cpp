// version.dll is loaded at run time from the system folder only, so neither the
// program's own folder nor the current one can supply it; the resource update
// runs behind a guard that discards it unless it was committed.
#include <windows.h>

#include "platform/version_resource.h"
#include "platform/wide_text.h"

namespace platform {
namespace {

using SizeFunction = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
using InfoFunction = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
using QueryFunction = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);

struct VersionApi {
  SizeFunction size = nullptr;
  InfoFunction info = nullptr;
  QueryFunction query = nullptr;
};

HMODULE loadFromSystemFolder() {
  HMODULE module = LoadLibraryExW(L"version.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module) return module;
  // Older systems know no search flags: name the file in the system folder in full.
  static const WCHAR name[] = L"\\version.dll";
  WCHAR path[MAX_PATH];
  UINT length = GetSystemDirectoryW(path, MAX_PATH);
  if (length == 0 || length + sizeof(name) / sizeof(WCHAR) > MAX_PATH) return nullptr;
  for (UINT i = 0; i < sizeof(name) / sizeof(WCHAR); ++i) path[length + i] = name[i];
  return LoadLibraryExW(path, nullptr, 0);
}

template <typename Function>
Function lookUp(HMODULE module, const char* name) {
  // Through the generic function type, which converts to any other without a warning.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

const VersionApi& versionApi() {
  static VersionApi api;
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    if (HMODULE module = loadFromSystemFolder()) {
      api.size = lookUp<SizeFunction>(module, "GetFileVersionInfoSizeW");
      api.info = lookUp<InfoFunction>(module, "GetFileVersionInfoW");
      api.query = lookUp<QueryFunction>(module, "VerQueryValueW");
    }
  }
  return api;
}

const WCHAR* wide(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }

// The builder's UTF-8 path as the wide functions take it; empty when it does
// not convert.
struct WidePath {
  explicit WidePath(const char* path) {
    if (!widen(path, Utf8CodePage, reinterpret_cast<char16_t*>(text), MAX_PATH)) text[0] = 0;
  }
  WCHAR text[MAX_PATH];
};

// An open resource update that is discarded unless `commit` ran.
class ResourceUpdate {
 public:
  explicit ResourceUpdate(const WCHAR* path)
      : handle_(path[0] ? BeginUpdateResourceW(path, FALSE) : nullptr) {}
  ~ResourceUpdate() {
    if (handle_) EndUpdateResourceW(handle_, TRUE);
  }
  ResourceUpdate(const ResourceUpdate&) = delete;
  ResourceUpdate& operator=(const ResourceUpdate&) = delete;

  bool began() const { return handle_ != nullptr; }
  bool putVersion(const uint8_t* block, uint32_t size) {
    return UpdateResourceW(handle_, MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(1),
                           MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), const_cast<uint8_t*>(block),
                           size) != FALSE;
  }
  bool commit() {
    HANDLE handle = handle_;
    handle_ = nullptr;
    return EndUpdateResourceW(handle, FALSE) != FALSE;
  }

 private:
  HANDLE handle_;
};

}  // namespace

uint32_t versionInfoSize(const char* path) {
  const VersionApi& api = versionApi();
  WidePath file(path);
  DWORD ignored = 0;
  return api.size && file.text[0] ? api.size(file.text, &ignored) : 0;
}

bool readVersionInfo(const char* path, uint8_t* block, uint32_t size) {
  const VersionApi& api = versionApi();
  WidePath file(path);
  return api.info && file.text[0] && api.info(file.text, 0, size, block) != FALSE;
}

bool queryVersionValue(const uint8_t* block, uint32_t size, const char16_t* subBlock,
                       VersionPlace* out) {
  const VersionApi& api = versionApi();
  void* value = nullptr;
  UINT length = 0;
  if (!api.query || !api.query(block, wide(subBlock), &value, &length) || !value) return false;
  const uint8_t* at = static_cast<const uint8_t*>(value);
  if (at < block || at >= block + size) return false;
  *out = {static_cast<uint32_t>(at - block), length};
  return true;
}

ResourceWrite writeVersionResource(const char* path, const uint8_t* block, uint32_t size) {
  WidePath file(path);
  ResourceUpdate update(file.text);
  if (!update.began()) return ResourceWrite::BeginFailed;
  if (!update.putVersion(block, size)) return ResourceWrite::PutFailed;
  return update.commit() ? ResourceWrite::Done : ResourceWrite::EndFailed;
}

}  // namespace platform
