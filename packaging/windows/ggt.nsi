; The installer, ggt-<version>-setup.exe: ggt for all users of the machine, in its own folder
; in Program Files, with one Start-menu shortcut and an entry in the list of installed
; programs. Its uninstaller removes exactly these and nothing else. In German; /S installs and
; uninstalls silently.
;
; A script of our own rather than CPack's NSIS generator, whose template writes a second
; registry key, values and pages of its own (Start-menu folder, PATH, a language choice).
;
; makensis -DVERSION=1.0.0 -DSTAGE=<folder with ggt.exe, LICENSE.txt, THIRD-PARTY.txt>
;          -DICON=<ggt.ico> -DOUTFILE=<setup.exe> ggt.nsi

Unicode true
!include MUI2.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ggt"
!define PUBLISHER "ggt-Entwickler"

Name "ggt"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\ggt"
; An installation already there is updated where it is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma
; No build dates in the installer: the same commit gives the same bytes.
SetDateSave off
BrandingText "ggt ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductName" "ggt"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "FileDescription" "ggt ${VERSION} installieren"
VIAddVersionKey /LANG=1031 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\ggt.exe"

!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "German"

Function .onInit
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetShellVarContext all
FunctionEnd

Section
    SetOutPath "$INSTDIR"
    File "${STAGE}\ggt.exe"
    File "${STAGE}\LICENSE.txt"
    File "${STAGE}\THIRD-PARTY.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "$SMPROGRAMS\ggt.lnk" "$INSTDIR\ggt.exe"

    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "ggt"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ggt.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\ggt.lnk"
    Delete "$INSTDIR\ggt.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\THIRD-PARTY.txt"
    ; This is a copy of the uninstaller, started by the one in $INSTDIR, which may still be
    ; ending, and the file of a running program cannot be deleted: try again for a while.
    StrCpy $0 0
    retry_uninstaller:
        ClearErrors
        Delete "$INSTDIR\uninstall.exe"
        IfErrors 0 uninstaller_deleted
        IntOp $0 $0 + 1
        IntCmp $0 100 uninstaller_deleted
        Sleep 100
        Goto retry_uninstaller
    uninstaller_deleted:
    ; Only when empty: whatever else someone put there stays.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
