; The Windows installer of addr2en, made by scripts/package-windows with
; NSIS. It installs for the current user alone, under the user's local
; application data, so it needs no administrator rights: the programs, the
; tables and the docs, a Start-menu entry for the window, and an uninstaller
; registered with the system's list of programs. Silent with /S.
;
; makensis -DVERSION=<x.y.z> -DSTAGE=<folder of the files> -DOUTFILE=<setup.exe>
;          -DICON=<icon> -DSIZE_KB=<size> -DDOCS=<docs.nsh: the macros InstallDocs
;          and UninstallDocs, which name each manual of STAGE\docs>

; The programs are 64-bit, and so is the installer (Wine on a 64-bit system
; may have no 32-bit side to run a 32-bit one).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include "${DOCS}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\addr2en"

Name "addr2en ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\addr2en"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "addr2en ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "addr2en"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "addr2en ${VERSION} setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "MIT licence; py.txt: Unicode License V3"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\addr2en-gui.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "addr2en"
  SetOutPath "$INSTDIR"
  File "${STAGE}\addr2en.exe"
  File "${STAGE}\addr2en-gui.exe"
  File "${STAGE}\py.txt"
  File "${STAGE}\key.txt"
  File "${STAGE}\README.md"
  File "${STAGE}\tables.md"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\LICENSE-Unicode.txt"
  !insertmacro InstallDocs
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\addr2en.lnk" "$INSTDIR\addr2en-gui.exe" "" \
    "$INSTDIR\addr2en-gui.exe" 0 SW_SHOWNORMAL "" "Chinese postal addresses in English"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "addr2en ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\addr2en-gui.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

; Removes what the installer made, file by file: a file the user added to
; the folder (an edited copy of a table, say) is never lost, and keeps the
; folder.
Section "Uninstall"
  Delete "$SMPROGRAMS\addr2en.lnk"
  Delete "$INSTDIR\addr2en.exe"
  Delete "$INSTDIR\addr2en-gui.exe"
  Delete "$INSTDIR\py.txt"
  Delete "$INSTDIR\key.txt"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\tables.md"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\LICENSE-Unicode.txt"
  !insertmacro UninstallDocs
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; Made by the installer when no program had it yet; gone only when empty.
  RMDir "$LOCALAPPDATA\Programs"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
