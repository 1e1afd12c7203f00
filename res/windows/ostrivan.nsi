; The Windows installer, made by scripts/pack-windows.sh with Debian's
; makensis from the folder the install rules filled (the portable zip's
; contents, STAGE). FILES lists that folder as the script writes it:
; "!insertmacro InstallFile FOLDER NAME" for each file, FOLDER empty or
; "\sub\folder", then "!insertmacro RemoveFolder FOLDER" for each folder,
; the deepest first.
;
; It installs for the user who runs it, without administrator rights, into
; their own programs folder: the files, a Start menu entry, "Open with" for
; .dat files (never their default program: .dat is too common an ending)
; and its entry among the installed programs. The uninstaller removes
; exactly what was installed: each file by name, then each folder if empty,
; then every registry key and value written here.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define PRODUCT "Ostrivan"
!define PUBLISHER "Ostrivan developers"
!define APP_KEY "Software\Classes\Applications\ostrivan.exe"
; A ProgID of our own, offered for .dat beside the default program.
!define PROGID "Ostrivan.Inventory.1"
!define PROGID_KEY "Software\Classes\${PROGID}"
!define OPEN_WITH_KEY "Software\Classes\.dat\OpenWithProgids"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\ostrivan.exe"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The languages the window speaks; the user's own is taken where it is one.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "Ukrainian"

; The installer puts each file in place; the uninstaller takes the same
; list to delete each file and then each folder, should it be empty.
!macro InstallFile folder name
    !ifndef __UNINSTALL__
        SetOutPath "$INSTDIR${folder}"
        File "${STAGE}${folder}\${name}"
    !else
        Delete "$INSTDIR${folder}\${name}"
    !endif
!macroend
!macro RemoveFolder folder
    !ifdef __UNINSTALL__
        RMDir "$INSTDIR${folder}"
    !endif
!macroend

; Deletes a key of HKEY_CURRENT_USER only if it holds neither keys nor
; values, its default value included: DeleteRegKey /ifempty looks at keys
; only, and so does Wine's SHDeleteEmptyKey. ReadRegStr fails on a default
; value that is not there.
!macro DeleteEmptyKey key
    EnumRegKey $0 HKCU "${key}" 0
    EnumRegValue $1 HKCU "${key}" 0
    ClearErrors
    ReadRegStr $2 HKCU "${key}" ""
    ${If} $0 == ""
    ${AndIf} $1 == ""
    ${AndIf} ${Errors}
        DeleteRegKey HKCU "${key}"
    ${EndIf}
!macroend

Section
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    SetOutPath "$INSTDIR"
    CreateShortcut "${SHORTCUT}" "$INSTDIR\ostrivan.exe"

    ; "Open with": the program, the endings it opens, and our ProgID among
    ; those offered for .dat; the ending's default program stays as it is.
    WriteRegStr HKCU "${APP_KEY}" "FriendlyAppName" "${PRODUCT}"
    WriteRegStr HKCU "${APP_KEY}\SupportedTypes" ".dat" ""
    WriteRegStr HKCU "${APP_KEY}\DefaultIcon" "" "$INSTDIR\ostrivan.exe,0"
    WriteRegStr HKCU "${APP_KEY}\shell\open\command" "" '"$INSTDIR\ostrivan.exe" "%1"'
    WriteRegStr HKCU "${PROGID_KEY}\DefaultIcon" "" "$INSTDIR\ostrivan.exe,0"
    WriteRegStr HKCU "${PROGID_KEY}\shell\open\command" "" '"$INSTDIR\ostrivan.exe" "%1"'
    WriteRegStr HKCU "${OPEN_WITH_KEY}" "${PROGID}" ""

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ostrivan.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    ; Explorer reads the associations anew.
    System::Call "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "${SHORTCUT}"
    !include "${FILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"

    DeleteRegKey HKCU "${APP_KEY}"
    DeleteRegKey HKCU "${PROGID_KEY}"
    DeleteRegValue HKCU "${OPEN_WITH_KEY}" "${PROGID}"
    ; The ending's keys go too where nothing else is left in them.
    !insertmacro DeleteEmptyKey "${OPEN_WITH_KEY}"
    !insertmacro DeleteEmptyKey "Software\Classes\.dat"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    System::Call "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"
SectionEnd
