// hold_image PATH MILLISECONDS: keeps the program file at PATH mapped as a running program's
// image is, for that long, then ends. Windows deletes no file so mapped: it stands for a
// program that is still ending. Writes "held" once it holds the file.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 3)
        return 2;
    const HMODULE image = LoadLibraryExW(argv[1], nullptr, DONT_RESOLVE_DLL_REFERENCES);
    if (image == nullptr)
        return 1;
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "held\n", 5, &written, nullptr);
    Sleep(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)));
    FreeLibrary(image);
    return 0;
}
