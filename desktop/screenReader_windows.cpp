// Windows: UI Automation's notification event, raised on the window's host
// provider, which readers speak without the focus moving. It came with
// Windows 10 1709, and MinGW's headers do not declare it (their UI
// Automation header does not even compile as C++), so it is looked up in
// UIAutomationCore.dll; where it is missing the note goes unraised. The
// provider is used only as the COM object it is.
#include <windows.h>
#include <ole2.h>

#include <QWidget>

#include "desktop/screenReader.h"

namespace polkano {

namespace {

// The values of NotificationKind and NotificationProcessing.
constexpr int kActionCompleted = 2;
constexpr int kImportantMostRecent = 1;

using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IUnknown**);
using RaiseNotification = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);

struct Automation {
  HostProviderFromHwnd hostProvider = nullptr;
  RaiseNotification raise = nullptr;
};

const Automation& automation() {
  static const Automation found = [] {
    Automation a;
    if (HMODULE core = LoadLibraryW(L"UIAutomationCore.dll")) {
      a.hostProvider = reinterpret_cast<HostProviderFromHwnd>(
          reinterpret_cast<void*>(GetProcAddress(core, "UiaHostProviderFromHwnd")));
      a.raise = reinterpret_cast<RaiseNotification>(
          reinterpret_cast<void*>(GetProcAddress(core, "UiaRaiseNotificationEvent")));
    }
    return a;
  }();
  return found;
}

}  // namespace

// Qt on Windows serves its accessibility tree to whatever asks, at any time.
void prepareAccessibility() {}

void raiseSystemNote(QWidget* window, const QString& note) {
  const Automation& uia = automation();
  if (!uia.hostProvider || !uia.raise || !window || note.isEmpty()) return;
  IUnknown* provider = nullptr;
  const auto hwnd = reinterpret_cast<HWND>(window->window()->winId());
  if (FAILED(uia.hostProvider(hwnd, &provider)) || !provider) return;
  BSTR text = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(note.utf16()),
                                static_cast<UINT>(note.size()));
  BSTR activity = SysAllocString(L"polkano.note");
  // The newest note replaces one still being read: a player pressing keys
  // fast hears where they are, not what went before.
  uia.raise(provider, kActionCompleted, kImportantMostRecent, text, activity);
  SysFreeString(activity);
  SysFreeString(text);
  provider->Release();
}

}  // namespace polkano
