#include "widgets/win32/Win32Application.h"
#include "widgets/win32/Win32Peers.h"

#include "widgets/win32/Win32Text.h"

#include <commctrl.h>

#include <cstdlib>

// The taskbar button. Windows gives one to each visible unowned window, labelled with its
// caption; the form's caption is "Form1", the button's label the application title. So the
// application has a window of its own, captioned with the title, visible but of no size, and
// it owns the forms, which therefore get no button: the one button is the application
// window's. It appears just before the main form and goes before the form does. Activating
// that button hands the activation on to the form, and minimising the form minimises the
// application window, and the windows it owns are hidden with it (Win32Form.cpp).

namespace {

constexpr wchar_t applicationClass[] = L"GgtApplication";

HWND mainFormWindow()
{
    const Application *application = Application::running();
    const Form *form = application != nullptr ? application->mainForm() : nullptr;
    return form != nullptr ? form->peer().window : nullptr;
}

LRESULT applicationMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        // Activated through its taskbar button: the form takes over, or the box it shows,
        // which was active after it (the application window's own activation has just made
        // itself the last active of its popups).
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
            if (const HWND form = mainFormWindow(); form != nullptr && IsWindowVisible(form)) {
                const HWND popup = GetLastActivePopup(form);
                if (popup != nullptr && popup != form && IsWindowVisible(popup)
                    && IsWindowEnabled(popup))
                    SetActiveWindow(popup);
                else if (IsWindowEnabled(form))
                    SetActiveWindow(form);
            }
        }
        return 0;
    case WM_CLOSE:
        // Closed through its taskbar button: the main form closes, as by its own close box.
        if (const HWND form = mainFormWindow())
            SendMessageW(form, WM_CLOSE, 0, 0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK applicationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (Application::running() == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    return Win32::guarded([&] { return applicationMessage(window, message, wParam, lParam); });
}

} // namespace

Application::Peer::Peer(std::u16string_view title)
{
    INITCOMMONCONTROLSEX controls {};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);
    Win32::registerWindowClass(applicationClass, applicationProcedure, Win32::Cursor::None,
                               Win32::ClassIcon::Program);
    const std::wstring caption = toWide(title);
    window = CreateWindowExW(0, applicationClass, caption.c_str(),
                             WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr)
        std::abort();
}

Application::Peer::~Peer()
{
    DestroyWindow(window);
}

void Application::startToolkit(int & /*argc*/, char ** /*argv*/,
                               const ApplicationIdentity & /*identity*/)
{
    // The executable carries the icon as its resource and is known by its own path: neither
    // the command line nor the identity adds anything here.
    m_peer.reset(new Peer(title()));
}

void Application::StopToolkit::operator()(Peer *peer) const
{
    delete peer;
}

int Application::runLoop(Form &mainForm)
{
    const HWND window = mainForm.peer().window;
    // The taskbar button's window comes first. A window manager gives the keyboard to an owned
    // window only once its owner is on the screen: shown after the form, every key and click
    // between the form's activation and the owner's showing would be lost.
    ShowWindow(m_peer->window, SW_SHOWNOACTIVATE);
    // Activation puts the focus into the first control in tab order.
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    MSG message {};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

void Application::quitLoop()
{
    // The program leaves the taskbar with its main form.
    ShowWindow(m_peer->window, SW_HIDE);
    PostQuitMessage(0);
}

void Application::showStopBox(std::u16string_view caption, std::u16string_view text)
{
    const Form *form = mainForm();
    const HWND owner = form != nullptr ? form->peer().window : nullptr;
    MessageBoxW(owner, toWide(text).c_str(), toWide(caption).c_str(), MB_OK | MB_ICONSTOP);
}

std::u16string Application::executableFileName() const
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length
            = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    return fromWide(slash == std::wstring::npos ? path : path.substr(slash + 1));
}

std::u16string Application::lowerCase(std::u16string_view text)
{
    std::wstring lower = toWide(text);
    if (!lower.empty())
        CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
    return fromWide(lower);
}
