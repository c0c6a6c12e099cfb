// accessibility_probe objects CAPTION
//
// What a screen reader reads of each visible top-level window with the caption, through
// Active Accessibility, as it asks from its own process: "window" starts a window, then from
// the window's client object down through its children, one line an object, indented by depth:
//
//   object ROLE STATE NAME<TAB>VALUE
//
// ROLE and STATE in hexadecimal as the system gives them; NAME and VALUE in UTF-8, "-" where the
// object has none. An object standing for a window is described once, by its client object.
//
// Exits with 1 when no window has the caption, 2 on wrong arguments.

#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

namespace {

std::string utf8(const wchar_t *text, int length)
{
    if (length <= 0)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::string taken(BSTR text, HRESULT result)
{
    if (result != S_OK || text == nullptr) {
        SysFreeString(text);
        return "-";
    }
    std::string bytes = utf8(text, static_cast<int>(SysStringLen(text)));
    SysFreeString(text);
    return bytes;
}

std::string hex(const VARIANT &value)
{
    if (value.vt != VT_I4)
        return "-";
    char digits[16] {};
    wsprintfA(digits, "%lx", static_cast<unsigned long>(value.lVal));
    return digits;
}

void print(const std::string &line)
{
    const std::string bytes = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
              &written, nullptr);
}

void describe(IAccessible *object, VARIANT child, int depth)
{
    VARIANT role {};
    VARIANT state {};
    object->get_accRole(child, &role);
    object->get_accState(child, &state);
    BSTR name = nullptr;
    BSTR value = nullptr;
    const std::string nameText = taken(name, object->get_accName(child, &name));
    const std::string valueText = taken(value, object->get_accValue(child, &value));
    print(std::string(static_cast<std::size_t>(2 * depth), ' ') + "object " + hex(role) + " "
          + hex(state) + " " + nameText + "\t" + valueText);
}

void walk(IAccessible *object, int depth);

// A child that is an object of its own: for a window, its client object, as a screen reader
// goes on into it.
void walkObject(IDispatch *dispatch, int depth)
{
    IAccessible *child = nullptr;
    if (dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void **>(&child)) != S_OK)
        return;
    HWND window = nullptr;
    IAccessible *client = nullptr;
    if (WindowFromAccessibleObject(child, &window) == S_OK && window != nullptr
        && AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                      reinterpret_cast<void **>(&client))
            == S_OK) {
        walk(client, depth);
        client->Release();
    } else {
        walk(child, depth);
    }
    child->Release();
}

void walk(IAccessible *object, int depth)
{
    VARIANT self {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    describe(object, self, depth);
    LONG count = 0;
    if (object->get_accChildCount(&count) != S_OK || count <= 0)
        return;
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    LONG obtained = 0;
    if (AccessibleChildren(object, 0, count, children.data(), &obtained) != S_OK && obtained == 0)
        return;
    for (LONG index = 0; index < obtained; ++index) {
        VARIANT &child = children[static_cast<std::size_t>(index)];
        if (child.vt == VT_DISPATCH && child.pdispVal != nullptr)
            walkObject(child.pdispVal, depth + 1);
        else if (child.vt == VT_I4)
            describe(object, child, depth + 1);
        VariantClear(&child);
    }
}

struct Search
{
    const wchar_t *caption;
    std::vector<HWND> found;
};

BOOL CALLBACK matchCaption(HWND window, LPARAM parameter)
{
    // EnumWindows hands the search back in its integer parameter.
    auto &search = *reinterpret_cast<Search *>(parameter); // NOLINT(performance-no-int-to-ptr)
    wchar_t text[256] {};
    GetWindowTextW(window, text, 256);
    if (IsWindowVisible(window) && lstrcmpW(text, search.caption) == 0)
        search.found.push_back(window);
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 3 || lstrcmpW(argv[1], L"objects") != 0)
        return 2;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Search search { argv[2], {} };
    EnumWindows(matchCaption, reinterpret_cast<LPARAM>(&search));
    for (const HWND window : search.found) {
        print("window");
        IAccessible *client = nullptr;
        if (AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       reinterpret_cast<void **>(&client))
            != S_OK) {
            print("no object");
            continue;
        }
        walk(client, 0);
        client->Release();
    }
    CoUninitialize();
    return search.found.empty() ? 1 : 0;
}
