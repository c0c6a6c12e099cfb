/*
 * Answers a screen reader's WM_GETOBJECT for a window with a COM object that wraps the system's
 * standard one. accessibleObject is the way in: it looks up the library functions on first use,
 * has the system make its object, copies the names, roles and rectangles, and passes the wrapper
 * to LresultFromObject. From then on the reader calls the wrapper, which answers from those copies
 * where it can and forwards the rest. The copies are a snapshot, so a later change to the control
 * shows only in an object made after it. Reference counts decide when the wrapper, and with it the
 * system's object, goes.
 */
#include "widgets/win32/Win32Accessible.h"

#include "widgets/win32/Win32Text.h"

#include <oleacc.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace Win32 {

namespace {

// oleacc.dll and COM are looked up when a screen reader first asks: a program nobody reads
// does not load them.
struct ActiveAccessibility
{
    using CreateStdAccessibleObjectFunction = HRESULT(WINAPI *)(HWND, LONG, REFIID, void **);
    using LresultFromObjectFunction = LRESULT(WINAPI *)(REFIID, WPARAM, LPUNKNOWN);
    using SysAllocStringFunction = BSTR(WINAPI *)(const OLECHAR *);
    using CoInitializeExFunction = HRESULT(WINAPI *)(LPVOID, DWORD);

    // Each pointer stays null if its library or its export is not found.
    CreateStdAccessibleObjectFunction createStdAccessibleObject = nullptr;
    LresultFromObjectFunction lresultFromObject = nullptr;
    SysAllocStringFunction sysAllocString = nullptr;

    // The functions are of use only together: accessibleObject checks this before it makes a
    // NamedObject, so the object's methods call them without a check.
    bool loaded() const
    {
        return createStdAccessibleObject != nullptr && lresultFromObject != nullptr
            && sysAllocString != nullptr;
    }
};

// Gives null for a missing library as for a missing function, so the caller has one case to test.
template<typename Function>
Function lookUp(const wchar_t *library, const char *name)
{
    // The library is never freed: the pointers are kept for the life of the process and would
    // dangle if it were unloaded.
    HMODULE module = LoadLibraryW(library);
    FARPROC found = module != nullptr ? GetProcAddress(module, name) : nullptr;
    // GCC lets void (*)() match any function type, so the step through it avoids the warning about
    // casts between unlike function types.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

const ActiveAccessibility &activeAccessibility()
{
    // Filled once, by the first call. A failed lookup is kept as well: a library missing then is
    // not tried again.
    static const ActiveAccessibility functions = [] {
        ActiveAccessibility loaded;
        // The object is handed to the reader's process through COM, in this thread's
        // apartment: the window's own thread, whose message loop serves the calls.
        if (const auto initialize
            = lookUp<ActiveAccessibility::CoInitializeExFunction>(L"ole32.dll", "CoInitializeEx"))
            initialize(nullptr, COINIT_APARTMENTTHREADED);
        loaded.createStdAccessibleObject
            = lookUp<ActiveAccessibility::CreateStdAccessibleObjectFunction>(
                L"oleacc.dll", "CreateStdAccessibleObject");
        loaded.lresultFromObject = lookUp<ActiveAccessibility::LresultFromObjectFunction>(
            L"oleacc.dll", "LresultFromObject");
        loaded.sysAllocString = lookUp<ActiveAccessibility::SysAllocStringFunction>(
            L"oleaut32.dll", "SysAllocString");
        return loaded;
    }();
    return functions;
}

// CHILDID_SELF is 0 and means the window itself, which is why element ids can start at 1. A
// variant that is not a VT_I4 is neither the window nor an element.
bool isSelf(const VARIANT &child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// 0 means that no role of our own is given; get_accRole then leaves the window's role to the
// system.
long roleNumber(Accessible::Role role)
{
    switch (role) {
    case Accessible::Role::PushButton:
        return ROLE_SYSTEM_PUSHBUTTON;
    case Accessible::Role::System:
        break;
    }
    return 0;
}

// An element of the window, as the object keeps it.
struct ElementCopy
{
    // A copy, because Accessible holds only a view of the text and a reader may keep the object
    // long after the call that made it.
    std::wstring name;
    long role;
    // In client coordinates; accLocation turns them into screen coordinates when asked, so they
    // stay right when the window moves.
    RECT place;
};

// The string belongs to whoever receives it, who frees it. It is null when memory runs out, which
// get_accName reports as E_OUTOFMEMORY.
BSTR allocated(const std::wstring &text)
{
    return activeAccessibility().sysAllocString(text.c_str());
}

// COM interfaces have no virtual destructor: an object is deleted by its own Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The system's object for the window, with our name and role for the window itself, and our
// elements, if any, as its children (child ids 1, 2 ...). Everything else, the value and state
// of the window among it, is the system's.
class NamedObject final : public IAccessible
{
public:
    // Takes over the caller's reference to system without adding one; the destructor releases it.
    NamedObject(IAccessible *system, HWND window, std::wstring name, long role,
                std::vector<ElementCopy> elements)
        : m_system(system),
          m_window(window),
          m_name(std::move(name)),
          m_role(role),
          m_elements(std::move(elements))
    { }
    // A copy would release the system's object a second time.
    NamedObject(const NamedObject &) = delete;
    NamedObject &operator=(const NamedObject &) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **object) override
    {
        if (object == nullptr)
            return E_POINTER;
        // IAccessible derives from IDispatch, and that from IUnknown, so one pointer serves all
        // three and the client stays with the wrapper.
        if (IsEqualIID(id, __uuidof(IUnknown)) || IsEqualIID(id, __uuidof(IDispatch))
            || IsEqualIID(id, __uuidof(IAccessible))) {
            *object = static_cast<IAccessible *>(this);
            // The pointer handed out is a reference of its own, which the client must release.
            AddRef();
            return S_OK;
        }
        // Without an enumerator a client counts the children and asks for each by its id.
        if (!m_elements.empty() && IsEqualIID(id, __uuidof(IEnumVARIANT))) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // IEnumVARIANT, IOleWindow and the rest: the system's object's own.
        return m_system->QueryInterface(id, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is copied first, since m_references is gone once the object has been deleted.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override
    {
        return m_system->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo **info) override
    {
        return m_system->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR *names, UINT count, LCID locale,
                                            DISPID *ids) override
    {
        return m_system->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS *parameters, VARIANT *result, EXCEPINFO *exception,
                                     UINT *argumentError) override
    {
        return m_system->Invoke(member, id, locale, flags, parameters, result, exception,
                                argumentError);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override
    {
        return m_system->get_accParent(parent);
    }
    // Our elements replace the system's children rather than join them: with two elements the
    // count is 2 and the ids are 1 and 2.
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG *count) override
    {
        if (m_elements.empty())
            return m_system->get_accChildCount(count);
        if (count == nullptr)
            return E_POINTER;
        *count = static_cast<LONG>(m_elements.size());
        return S_OK;
    }
    // With elements, S_FALSE and a null object send the client back here with the same id. The
    // window's own id 0 and ids past the last give E_INVALIDARG.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **object) override
    {
        if (m_elements.empty())
            return m_system->get_accChild(child, object);
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        // An element is no object of its own: its parent answers for it.
        return element(child) != nullptr ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        const ElementCopy *part = element(child);
        // Only ids that are neither the window nor an element go to the system: with two elements
        // 0, 1 and 2 are answered here, 3 is not.
        if (!isSelf(child) && part == nullptr)
            return m_system->get_accName(child, name);
        if (name == nullptr)
            return E_POINTER;
        *name = allocated(part != nullptr ? part->name : m_name);
        return *name != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override
    {
        // An element has no value, which null with S_FALSE says; the window's own value comes from
        // the system.
        if (element(child) == nullptr)
            return m_system->get_accValue(child, value);
        if (value == nullptr)
            return E_POINTER;
        *value = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override
    {
        return m_system->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        const ElementCopy *part = element(child);
        // The window's own role is overridden only if one was given: m_role 0 asks the system.
        if (part == nullptr && (!isSelf(child) || m_role == 0))
            return m_system->get_accRole(child, role);
        if (role == nullptr)
            return E_POINTER;
        role->vt = VT_I4;
        role->lVal = part != nullptr ? part->role : m_role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        if (element(child) == nullptr)
            return m_system->get_accState(child, state);
        // An element is as unavailable or invisible as its window, and never focused.
        VARIANT self {};
        // Asks for the state of the window, not of the child: the system's object does not know
        // our element ids.
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        const HRESULT result = m_system->get_accState(self, state);
        // The mask drops every other bit, so a window that is focused (4) and unavailable (1),
        // together 5, gives its element 1. A failed call is passed on untouched.
        if (result == S_OK && state->vt == VT_I4)
            state->lVal &= STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE;
        return result;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override
    {
        return m_system->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, LONG *topic) override
    {
        return m_system->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override
    {
        return m_system->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *child) override
    {
        return m_system->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *children) override
    {
        return m_system->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        return m_system->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override
    {
        return m_system->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG *left, LONG *top, LONG *width, LONG *height,
                                          VARIANT child) override
    {
        const ElementCopy *part = element(child);
        if (part == nullptr)
            return m_system->accLocation(left, top, width, height, child);
        if (left == nullptr || top == nullptr || width == nullptr || height == nullptr)
            return E_POINTER;
        // Only the corner is converted, as the size is the same in both systems. With the client
        // area at screen x 200, a place from 10 to 40 gives left 210 and width 30.
        POINT corner { part->place.left, part->place.top };
        ClientToScreen(m_window, &corner);
        *left = corner.x;
        *top = corner.y;
        *width = part->place.right - part->place.left;
        *height = part->place.bottom - part->place.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT *end) override
    {
        return m_system->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT *child) override
    {
        POINT point { left, top };
        // The reader's point is on the screen, the places are in client coordinates.
        ScreenToClient(m_window, &point);
        for (std::size_t index = 0; index < m_elements.size(); ++index) {
            // The first match wins if places overlap. PtInRect leaves out the right and bottom
            // edges: a place from 10 to 40 takes x from 10 to 39.
            if (child != nullptr && PtInRect(&m_elements[index].place, point) != FALSE) {
                child->vt = VT_I4;
                child->lVal = static_cast<LONG>(index) + 1;
                return S_OK;
            }
        }
        return m_system->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return m_system->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return m_system->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return m_system->put_accValue(child, value);
    }

private:
    // Private, so that only Release can delete the object and none can be made on the stack.
    ~NamedObject() { m_system->Release(); }

    // Finds the element for a child id, null if there is none. The test against 1 is what stops id
    // 0, whose index would wrap round below zero. The pointer holds as long as the object, since
    // the vector never changes after construction.
    const ElementCopy *element(const VARIANT &child) const
    {
        if (child.vt != VT_I4 || child.lVal < 1
            || static_cast<std::size_t>(child.lVal) > m_elements.size())
            return nullptr;
        return &m_elements[static_cast<std::size_t>(child.lVal) - 1];
    }

    // Holds one reference, released in the destructor.
    IAccessible *m_system;
    HWND m_window;
    std::wstring m_name;
    long m_role;
    // The element at index 0 has child id 1, and so on.
    std::vector<ElementCopy> m_elements;
    // Starts at 1 for the creator, accessibleObject. Atomic, so that counts from several threads
    // are not lost.
    std::atomic<ULONG> m_references { 1 };
};

#pragma GCC diagnostic pop

} // namespace

std::optional<LRESULT> accessibleObject(HWND window, WPARAM wParam, LPARAM lParam,
                                        const Accessible &accessible)
{
    // Object ids are signed 32-bit numbers and OBJID_CLIENT is negative (-4). Cutting lParam to a
    // LONG makes the comparison hold whether or not the upper half of a 64-bit value carries the
    // sign.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT)
        return std::nullopt;
    const ActiveAccessibility &functions = activeAccessibility();
    if (!functions.loaded())
        return std::nullopt;
    IAccessible *system = nullptr;
    if (functions.createStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                            reinterpret_cast<void **>(&system))
            != S_OK
        || system == nullptr)
        return std::nullopt;
    // The object owns the system's from here on; LresultFromObject takes its own reference.
    std::vector<ElementCopy> elements;
    for (const Accessible::Element &element : accessible.elements)
        elements.push_back({ toWide(element.name), roleNumber(element.role), element.place });
    auto *object = new NamedObject(system, window, toWide(accessible.name),
                                   roleNumber(accessible.role), std::move(elements));
    // The result goes back as the answer to WM_GETOBJECT, an error code included.
    const LRESULT result = functions.lresultFromObject(__uuidof(IAccessible), wParam, object);
    // Gives up the creator's reference. If LresultFromObject failed and took none, this is the
    // last one, and the wrapper and the system's object go here.
    object->Release();
    return result;
}

} // namespace Win32
